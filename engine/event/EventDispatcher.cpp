/*
 * Registers event listeners, keeps them sorted by delivery order and calls them for each event. A
 * listener is linked into a chain for its kind or custom name, sits in an ordered set while it may
 * be delivered to and, if bound, is in its node's own list. While depth_ is above zero the ordered
 * sets stay frozen: changes set flags and queue work, which endDispatch carries out when the
 * outermost dispatch ends. Single touches go through claims, which tie a touch to the listeners
 * that accepted its beginning.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

int builtInIndex(EventListener::Type type) {
    switch (type) {
        case EventListener::Type::TOUCH_ONE_BY_ONE: return 0;
        case EventListener::Type::TOUCH_ALL_AT_ONCE: return 1;
        case EventListener::Type::KEYBOARD: return 2;
        case EventListener::Type::ACCELERATION: return 3;
        case EventListener::Type::CUSTOM: break;
    }
    return -1;
}

EventListener::Type listenerTypeFor(const Event* event) {
    switch (event->getType()) {
        case Event::Type::KEYBOARD: return EventListener::Type::KEYBOARD;
        case Event::Type::ACCELERATION: return EventListener::Type::ACCELERATION;
        case Event::Type::CUSTOM: return EventListener::Type::CUSTOM;
        case Event::Type::TOUCH: break;
    }
    return EventListener::Type::TOUCH_ONE_BY_ONE;
}

// Keeps the dispatch depth right even if a handler throws.
template <class End>
struct DepthGuard {
    explicit DepthGuard(End end) : end_(end) {}
    ~DepthGuard() { end_(); }
    End end_;
};

// Fixed priorities below 0, the scene graph, fixed priorities of 0 and more.
int band(bool sceneGraph, int priority) { return sceneGraph ? 1 : (priority < 0 ? 0 : 2); }

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// With create false an unknown custom name gives null and leaves custom_ unchanged, so dispatching
// a name nobody listens to adds no entry. The name is ignored for the built-in kinds.
EventDispatcher::ListenerList* EventDispatcher::listFor(EventListener::Type type, const std::string& name,
                                                        bool create) {
    int index = builtInIndex(type);
    if (index >= 0) return &builtIn_[index];
    if (create) return &custom_[name];
    auto it = custom_.find(name);
    return it == custom_.end() ? nullptr : &it->second;
}

EventDispatcher::ListenerList* EventDispatcher::listFor(const EventListener* listener, bool create) {
    return listFor(listener->type_, listener->name_, create);
}

const EventDispatcher::ListenerList* EventDispatcher::findList(EventListener::Type type,
                                                               const std::string& name) const {
    int index = builtInIndex(type);
    if (index >= 0) return &builtIn_[index];
    auto it = custom_.find(name);
    return it == custom_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- order

namespace {

// Whether sibling a comes after sibling b among their parent's children (which are kept by
// z-order, then by arrival).
bool laterSibling(int za, unsigned int arrivalA, int zb, unsigned int arrivalB) {
    return za != zb ? za > zb : arrivalA > arrivalB;
}

}  // namespace

// Delivery order, for example: fixed -5, fixed -1, the scene-graph listeners, fixed 0, fixed 1.
// Equal fixed priorities and listeners on the same node fall back to serial_, so the one added
// earlier goes first.
bool EventDispatcher::comesBefore(const EventListener* a, const EventListener* b) {
    const int bandA = band(a->sceneGraphPriority_, a->fixedPriority_);
    const int bandB = band(b->sceneGraphPriority_, b->fixedPriority_);
    if (bandA != bandB) return bandA < bandB;
    if (bandA != 1) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->serial_ < b->serial_;
    }
    const Node* x = a->node_;
    const Node* y = b->node_;
    if (x == y) return a->serial_ < b->serial_;
    return drawnLater(x, y);
}

// The node drawn later comes first. Climb to the lowest common ancestor, remembering its children
// that lead to x and to y.
bool EventDispatcher::drawnLater(const Node* x, const Node* y) {
    if (x->parent_ == y->parent_ && x->parent_) {
        return laterSibling(x->localZOrder_, x->orderOfArrival_, y->localZOrder_, y->orderOfArrival_);
    }
    int depthX = 0;
    int depthY = 0;
    for (const Node* n = x->parent_; n; n = n->parent_) ++depthX;
    for (const Node* n = y->parent_; n; n = n->parent_) ++depthY;
    const Node* towardX = nullptr;
    const Node* towardY = nullptr;
    // Bring the deeper node up to the other's level. With x at depth 3 and y at depth 1, x climbs
    // two steps and towardX ends as the node at depth 2. If x is now y, towardY is still null,
    // which marks y as the ancestor.
    for (; depthX > depthY; --depthX) {
        towardX = x;
        x = x->parent_;
    }
    for (; depthY > depthX; --depthY) {
        towardY = y;
        y = y->parent_;
    }
    // Both are at the same depth from here, so they reach their roots together and testing x's
    // parent alone is enough.
    while (x != y) {
        // Two trees (a node running off the scene): any fixed order will do.
        if (!x->parent_) return std::less<const Node*>()(x, y);
        towardX = x;
        x = x->parent_;
        towardY = y;
        y = y->parent_;
    }
    // y is an ancestor of x: x is drawn after it unless its branch lies below it; and the other way.
    if (!towardY) return towardX->localZOrder_ >= 0;
    if (!towardX) return towardY->localZOrder_ < 0;
    return laterSibling(towardX->localZOrder_, towardX->orderOfArrival_, towardY->localZOrder_,
                        towardY->orderOfArrival_);
}

// Whether the listener should be in an ordered set now. Pausing and disabling do not count here;
// isAvailable tests those before each call.
bool EventDispatcher::belongsPlaced(const EventListener* listener) const {
    return listener->registered_ && (!listener->sceneGraphPriority_ || (listener->node_ && listener->node_->isRunning()));
}

// Erases by the stored iterator, so it works even after the listener's node, priority or serial
// has changed. type_ and name_ must still be those it was placed under, as they choose the list.
void EventDispatcher::unplace(EventListener* listener) {
    if (!listener->placed_) return;
    listFor(listener, false)->ordered.erase(listener->place_);
    listener->placed_ = false;
}

void EventDispatcher::place(EventListener* listener) {
    listener->place_ = listFor(listener, true)->ordered.insert(listener).first;
    listener->placed_ = true;
}

// Out of their places first, then back where they now belong: until all are out, the order of
// the others is the only one that holds. The set's nodes are taken out and put back, not made anew.
void EventDispatcher::resync(const std::vector<EventListener*>& listeners) {
    // A dispatch may be walking the sets, so the listeners are only queued; resync_ keeps one that
    // changes several times from being queued twice.
    if (depth_ > 0) {
        for (EventListener* listener : listeners) {
            if (listener->resync_) continue;
            listener->resync_ = true;
            resyncAfterDispatch_.push_back(listener);
        }
        return;
    }
    taken_.clear();
    for (EventListener* listener : listeners) {
        if (!listener->placed_) continue;
        taken_.push_back(listFor(listener, false)->ordered.extract(listener->place_));
        listener->placed_ = false;
    }
    for (auto& taken : taken_) {
        EventListener* listener = taken.value();
        // Set nodes of listeners that no longer belong stay in taken_ and are freed by the clear
        // below.
        if (!belongsPlaced(listener)) continue;
        listener->place_ = listFor(listener, true)->ordered.insert(std::move(taken)).position;
        listener->placed_ = true;
    }
    taken_.clear();
    for (EventListener* listener : listeners) {
        if (!listener->placed_ && belongsPlaced(listener)) place(listener);
    }
}

void EventDispatcher::collectSubtree(Node* node, std::vector<EventListener*>& out) const {
    for (EventListener* l = node->firstListener_; l; l = l->nextOnNode_) out.push_back(l);
    for (Node* child : node->children_) collectSubtree(child, out);
}

void EventDispatcher::resyncNode(Node* node) {
    subtree_.clear();
    for (EventListener* l = node->firstListener_; l; l = l->nextOnNode_) subtree_.push_back(l);
    resync(subtree_);
}

void EventDispatcher::nodeEntered(Node* node) { resyncNode(node); }

void EventDispatcher::nodeLeft(Node* node) { resyncNode(node); }

// A node's new position shifts its whole subtree against the nodes outside it, so the listeners of
// its descendants are sorted again along with its own.
void EventDispatcher::nodeReordered(Node* node) {
    subtree_.clear();
    collectSubtree(node, subtree_);
    if (!subtree_.empty()) resync(subtree_);
}

// ---------------------------------------------------------------- registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: listener already registered; add a clone instead");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener has no callback and is not added");
        return;
    }
    listener->sceneGraphPriority_ = true;
    listener->fixedPriority_ = 0;
    // Bound before addListener, which asks through belongsPlaced whether the node is running. If
    // it is not, the listener is registered but gets its place only at a later resync, such as the
    // one from nodeEntered.
    bindNode(listener, node);
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener already registered; add a clone instead");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener has no callback and is not added");
        return;
    }
    listener->sceneGraphPriority_ = false;
    listener->fixedPriority_ = fixedPriority;
    addListener(listener);
}

// Priority 1 puts the listener after scene-graph listeners and after fixed priorities up to 0. The
// result is null when create gives none or when registration refuses the listener.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (!listener) return nullptr;
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::addListener(EventListener* listener) {
    ListenerList* list = listFor(listener, true);
    // Removed in the dispatch under way and not let go of yet: it keeps that reference.
    const bool held = list->first == listener || listener->prevOfKind_;
    // A listener is in the chain when it is the first or has a predecessor. One removed and added
    // again inside a single dispatch is still linked, so linking and retaining it a second time
    // would break the chain and leak a reference.
    if (!held) {
        listener->retain();
        listener->prevOfKind_ = list->last;
        listener->nextOfKind_ = nullptr;
        (list->last ? list->last->nextOfKind_ : list->first) = listener;
        list->last = listener;
    }
    listener->registered_ = true;
    listener->paused_ = false;
    listener->serial_ = nextSerial_++;
    // Inside a dispatch this only queues, so a newly added listener does not get the event under
    // way.
    resync({listener});
}

// Appends to the node's own list, through which its listeners are found for pausing, removal and
// resync. The listener must not be bound already, or its old neighbours would keep pointing to it.
void EventDispatcher::bindNode(EventListener* listener, Node* node) {
    listener->node_ = node;
    listener->prevOnNode_ = node->lastListener_;
    listener->nextOnNode_ = nullptr;
    if (node->lastListener_) {
        node->lastListener_->nextOnNode_ = listener;
    } else {
        node->firstListener_ = listener;
    }
    node->lastListener_ = listener;
    ++node->eventListenerCount_;
}

// Does nothing for a listener without a node. For the only listener on a node prev and next are
// both null, so firstListener_ and lastListener_ both become null.
void EventDispatcher::unbindNode(EventListener* listener) {
    Node* node = listener->node_;
    if (!node) return;
    EventListener* prev = listener->prevOnNode_;
    EventListener* next = listener->nextOnNode_;
    (prev ? prev->nextOnNode_ : node->firstListener_) = next;
    (next ? next->prevOnNode_ : node->lastListener_) = prev;
    listener->prevOnNode_ = nullptr;
    listener->nextOnNode_ = nullptr;
    if (node->eventListenerCount_ > 0) --node->eventListenerCount_;
    listener->node_ = nullptr;
}

// Turns the listener into a fixed-priority one even if it was added with a node. The node binding
// stays, so isAvailable still needs that node to be running, and pausing by node still reaches the
// listener.
void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->registered_) return;
    if (depth_ > 0) {
        // The delivery order of a dispatch under way stays as it is.
        pendingPriorities_.emplace_back(listener, fixedPriority);
        return;
    }
    // Out before the keys change and in again after, so the insert searches a set whose members
    // are in order.
    unplace(listener);
    listener->sceneGraphPriority_ = false;
    listener->fixedPriority_ = fixedPriority;
    // It counts as added last among its equals.
    listener->serial_ = nextSerial_++;
    if (belongsPlaced(listener)) place(listener);
}

// ---------------------------------------------------------------- removal

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Cleared first, so a second call returns at once and isAvailable skips the listener for the
    // rest of a dispatch under way.
    listener->registered_ = false;
    unbindNode(listener);
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
        unclaimAll(static_cast<EventListenerTouchOneByOne*>(listener));
    }
    if (depth_ > 0) {
        // Let go of at the end of the dispatch: a handler of it may be running.
        resync({listener});
        return;
    }
    forget(listener);
}

// Takes the listener out of the set and the chain, then drops the reference addListener took. The
// release comes last because it may destroy the listener, whose fields are needed up to that
// point.
void EventDispatcher::forget(EventListener* listener) {
    unplace(listener);
    ListenerList* list = listFor(listener, false);
    (listener->prevOfKind_ ? listener->prevOfKind_->nextOfKind_ : list->first) = listener->nextOfKind_;
    (listener->nextOfKind_ ? listener->nextOfKind_->prevOfKind_ : list->last) = listener->prevOfKind_;
    listener->prevOfKind_ = listener->nextOfKind_ = nullptr;
    listener->release();
}

void EventDispatcher::removeAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) removeEventListener(listener);
}

// A snapshot, because removeAll changes the chain it is built from. Listeners already removed but
// still held by a dispatch are left out.
std::vector<EventListener*> EventDispatcher::collect(const ListenerList& list) const {
    std::vector<EventListener*> out;
    for (EventListener* l = list.first; l; l = l->nextOfKind_) {
        if (l->registered_) out.push_back(l);
    }
    return out;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Each removal unbinds the first one, so this ends.
    while (EventListener* listener = node->firstListener_) {
        if (listener->registered_) {
            removeEventListener(listener);
        } else {
            unbindNode(listener);
        }
    }
    if (recursive) {
        // Works on a copy of the child list, as letting go of a listener can destroy its captures,
        // whose destructors may change the children.
        for (Node* child : std::vector<Node*>(node->getChildren())) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<EventListener*> doomed;
    if (type == EventListener::Type::CUSTOM) {
        for (auto& entry : custom_) {
            auto part = collect(entry.second);
            doomed.insert(doomed.end(), part.begin(), part.end());
        }
    } else {
        doomed = collect(*listFor(type, {}, true));
    }
    removeAll(doomed);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    if (ListenerList* list = listFor(EventListener::Type::CUSTOM, eventName, false)) removeAll(collect(*list));
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& list : builtIn_) {
        auto part = collect(list);
        doomed.insert(doomed.end(), part.begin(), part.end());
    }
    for (auto& entry : custom_) {
        auto part = collect(entry.second);
        doomed.insert(doomed.end(), part.begin(), part.end());
    }
    removeAll(doomed);
    // Inside a dispatch the map must stay: dispatchToList may hold a reference to one of its
    // lists, and removed listeners are still linked there until endDispatch.
    if (depth_ == 0) custom_.clear();
}

// Only sets a flag that isAvailable reads before each call, so it takes effect within a dispatch
// under way and needs no resync. Pauses do not nest: one resume undoes several, and a listener
// added to the node afterwards starts unpaused.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (EventListener* l = node->firstListener_; l; l = l->nextOnNode_) l->paused_ = true;
    if (recursive) {
        for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (EventListener* l = node->firstListener_; l; l = l->nextOnNode_) l->paused_ = false;
    if (recursive) {
        for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

// Counts paused and disabled listeners too, but not those removed during a dispatch and still
// linked.
size_t EventDispatcher::listenerCount(EventListener::Type type, const std::string& eventName) const {
    size_t count = 0;
    if (const ListenerList* list = findList(type, eventName)) {
        for (const EventListener* l = list->first; l; l = l->nextOfKind_) count += l->registered_ ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------- touches claimed

EventDispatcher::Claim* EventDispatcher::claimOf(const Touch* touch) {
    // Called with null, this finds a slot that dropClaim has freed, which is how
    // dispatchTouchEvent recycles entries.
    for (Claim& claim : claims_) {
        if (claim.touch == touch) return &claim;
    }
    return nullptr;
}

// No claim outlives its touch.
void EventDispatcher::dropClaim(const Touch* touch) {
    Claim* claim = claimOf(touch);
    if (!claim) return;
    // A claim is recorded on both sides, in the slot's listeners and in the listener itself, and
    // both must be undone together.
    for (EventListenerTouchOneByOne* l : claim->listeners) l->unclaim(touch);
    claim->listeners.clear();
    claim->touch = nullptr;  // free for the next touch
}

// Takes the listener out of the slots of the touches it has claimed. A slot left empty keeps its
// touch until that touch ends, and dispatchToClaimants then finds nobody to call.
void EventDispatcher::unclaimAll(EventListenerTouchOneByOne* listener) {
    for (const Touch* touch : listener->claimed_) {
        if (Claim* claim = claimOf(touch)) {
            auto& v = claim->listeners;
            v.erase(std::remove(v.begin(), v.end(), listener), v.end());
        }
    }
    listener->claimed_.clear();
}

// ---------------------------------------------------------------- dispatch

bool EventDispatcher::isAvailable(const EventListener* listener) const {
    // Asked again right before each handler call, since an earlier handler may have removed,
    // paused or disabled the listener or taken its node off the scene.
    return listener->registered_ && listener->enabled_ && !listener->paused_ &&
           (!listener->node_ || listener->node_->isRunning());
}

// The event lives on the stack, so listeners must not keep a pointer to it after they return.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    EventListener::Type type = listenerTypeFor(event);
    const std::string& name =
        type == EventListener::Type::CUSTOM ? static_cast<EventCustom*>(event)->getEventName() : std::string();
    if (type == EventListener::Type::CUSTOM && customObserver_) {
        // A copy, so the observer may replace itself.
        CustomEventObserver observer = customObserver_;
        observer(*static_cast<EventCustom*>(event));
    }
    // Looked up after the observer has run, so a listener it adds for this name already gets the
    // event, provided no other dispatch is under way.
    ListenerList* list = listFor(type, name, false);
    if (list) dispatchToList(*list, event);
}

// During a dispatch nothing enters or leaves the ordered sets, so walking them is safe; the
// dispatcher holds every listener until the dispatch ends, so handlers are called in place.
void EventDispatcher::dispatchToList(ListenerList& list, Event* event) {
    ++depth_;
    auto end = [this] { endDispatch(); };
    DepthGuard<decltype(end)> guard(end);
    for (EventListener* listener : list.ordered) {
        if (!isAvailable(listener)) continue;
        event->setCurrentTarget(listener->node_);
        listener->invoke(event);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    ListenerList& oneByOne = builtIn_[builtInIndex(EventListener::Type::TOUCH_ONE_BY_ONE)];
    ListenerList& allAtOnce = builtIn_[builtInIndex(EventListener::Type::TOUCH_ALL_AT_ONCE)];
    ++depth_;
    auto end = [this] { endDispatch(); };
    DepthGuard<decltype(end)> guard(end);
    const EventTouch::EventCode code = event->getEventCode();
    const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;

    for (Touch* touch : event->getTouches()) {
        if (code != EventTouch::EventCode::BEGAN) {
            dispatchToClaimants(event, touch, finishing);
        } else {
            // A claim on a touch that begins is left from an earlier touch at the same address.
            dropClaim(touch);
            for (EventListener* listener : oneByOne.ordered) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
                if (!isAvailable(l)) continue;
                event->setCurrentTarget(l->node_);
                bool claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
                // The handler may have removed its own listener. A claim made then would leave the
                // slot pointing to a listener that is released when the dispatch ends.
                if (claimed && l->registered_ && !l->hasClaimed(touch)) {
                    // Searched only now because the handler may itself dispatch touches and so
                    // change claims_. The touch's own slot is preferred, then a freed one, then a
                    // new one.
                    Claim* claim = claimOf(touch);
                    if (!claim) claim = claimOf(nullptr);
                    if (!claim) {
                        claims_.emplace_back();
                        claim = &claims_.back();
                    }
                    claim->touch = touch;
                    claim->listeners.push_back(l);
                    l->claim(touch);
                }
                // Checked after the claim is stored, so a listener that claims the touch and also
                // stops the event can still receive its later phases.
                if (event->isStopped()) break;
                // Swallowing ends only this touch's round of one-by-one listeners. The event's
                // other touches go on, and the all-at-once listeners below still get the complete
                // list.
                if (claimed && l->isSwallowTouches()) break;
            }
        }
        if (event->isStopped()) break;
    }
    // Reached after a stop as well, since the loop above breaks instead of returning. Claimants
    // that a swallowing listener kept from hearing the end lose their claim here too.
    if (finishing) {
        for (Touch* touch : event->getTouches()) dropClaim(touch);
    }

    if (event->isStopped()) return;
    for (EventListener* listener : allAtOnce.ordered) {
        if (!isAvailable(listener)) continue;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(listener);
        event->setCurrentTarget(l->node_);
        const EventListenerTouchAllAtOnce::Callback* callback = nullptr;
        switch (code) {
            case EventTouch::EventCode::BEGAN: callback = &l->onTouchesBegan; break;
            case EventTouch::EventCode::MOVED: callback = &l->onTouchesMoved; break;
            case EventTouch::EventCode::ENDED: callback = &l->onTouchesEnded; break;
            case EventTouch::EventCode::CANCELLED: callback = &l->onTouchesCancelled; break;
        }
        if (*callback) (*callback)(event->getTouches(), event);
        if (event->isStopped()) return;
    }
}

// The claimants in the delivery order as it is now; a claimant that swallows keeps the touch from
// those after it.
void EventDispatcher::dispatchToClaimants(EventTouch* event, Touch* touch, bool finishing) {
    Claim* claim = claimOf(touch);
    if (!claim || claim->listeners.empty()) return;
    // A copy, as handlers may add or remove claims; a few are the rule.
    constexpr size_t kFew = 8;
    // Up to 8 claimants fit on the stack and need no allocation; with 9 the vector is copied
    // instead. claimants points to whichever is used.
    EventListenerTouchOneByOne* few[kFew];
    std::vector<EventListenerTouchOneByOne*> many;
    EventListenerTouchOneByOne** claimants = few;
    const size_t count = claim->listeners.size();
    if (count > kFew) {
        many = claim->listeners;
        claimants = many.data();
    } else {
        std::copy(claim->listeners.begin(), claim->listeners.end(), few);
    }
    // Insertion sort: short, and safe even while the order is being changed by a dispatch.
    for (size_t i = 1; i < count; ++i) {
        for (size_t j = i; j > 0 && comesBefore(claimants[j], claimants[j - 1]); --j) {
            std::swap(claimants[j], claimants[j - 1]);
        }
    }
    const EventTouch::EventCode code = event->getEventCode();
    for (size_t i = 0; i < count; ++i) {
        EventListenerTouchOneByOne* l = claimants[i];
        // A handler called earlier in this loop may have removed this listener or ended its claim,
        // so being in the copy is not enough.
        if (!l->hasClaimed(touch) || !isAvailable(l)) continue;
        event->setCurrentTarget(l->node_);
        const EventListenerTouchOneByOne::Callback& callback = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                                               : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                                                      : l->onTouchCancelled;
        // Released before the call, so a dispatch of the same touch from inside the handler passes
        // over this listener and it does not hear the end twice.
        if (finishing) l->unclaim(touch);
        if (callback) callback(touch, event);
        if (event->isStopped() || l->isSwallowTouches()) return;
    }
}

void EventDispatcher::endDispatch() {
    if (--depth_ > 0) return;
    std::vector<EventListener*> changed;
    // Swapped into a local, as the releases at the end may start new dispatches that queue their
    // own changes.
    changed.swap(resyncAfterDispatch_);
    // The changed listeners all leave their places before one is put back: their nodes or
    // priorities may differ now, and an insert needs the remaining members in order.
    for (EventListener* listener : changed) {
        listener->resync_ = false;
        unplace(listener);
    }
    std::vector<std::pair<EventListener*, int>> priorities;
    priorities.swap(pendingPriorities_);
    for (auto& change : priorities) {
        // depth_ is 0 here, so setPriority acts at once instead of queueing again. Listeners
        // removed meanwhile are passed over; the dispatcher's references to them are dropped only
        // below.
        if (change.first->registered_) setPriority(change.first, change.second);
    }
    std::vector<EventListener*> released;
    for (EventListener* listener : changed) {
        // Judged by the state at the end: a listener removed and added again during the dispatch
        // is registered, so it is kept. setPriority may have placed it already, hence the test of
        // placed_.
        if (!listener->registered_) {
            released.push_back(listener);
        } else if (!listener->placed_ && belongsPlaced(listener)) {
            place(listener);
        }
    }
    // Last: letting go may destroy listeners and, through their captures, nodes that call back in.
    for (EventListener* listener : released) forget(listener);
}

}  // namespace engine
