#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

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
struct DepthGuard {
    explicit DepthGuard(std::function<void()> end) : end_(std::move(end)) {}
    ~DepthGuard() { end_(); }
    std::function<void()> end_;
};

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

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

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (!listener) return nullptr;
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    listener->paused_ = false;
    if (depth_ > 0) {
        pendingAdds_.push_back(listener);
    } else {
        insert(listener);
    }
}

void EventDispatcher::insert(EventListener* listener) {
    ListenerList* list = listFor(listener, true);
    if (listener->sceneGraphPriority_) {
        list->sceneGraph.push_back(listener);
        list->sceneGraphDirty = true;
    } else {
        auto pos = std::upper_bound(list->fixed.begin(), list->fixed.end(), listener->fixedPriority_,
                                    [](int p, const EventListener* l) { return p < l->fixedPriority_; });
        list->fixed.insert(pos, listener);
    }
}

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

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->registered_) return;
    if (std::find(pendingAdds_.begin(), pendingAdds_.end(), listener) != pendingAdds_.end()) {
        listener->sceneGraphPriority_ = false;
        listener->fixedPriority_ = fixedPriority;
        return;
    }
    if (depth_ > 0) {
        pendingPriorities_.emplace_back(listener, fixedPriority);
        return;
    }
    eraseFromList(listener);
    listener->sceneGraphPriority_ = false;
    listener->fixedPriority_ = fixedPriority;
    insert(listener);
}

// ---------------------------------------------------------------- removal

void EventDispatcher::eraseFromList(EventListener* listener) {
    ListenerList* list = listFor(listener, false);
    if (!list) return;
    auto& v = listener->sceneGraphPriority_ ? list->sceneGraph : list->fixed;
    // A listener is in its list once.
    auto it = std::find(v.begin(), v.end(), listener);
    if (it != v.end()) v.erase(it);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    unbindNode(listener);
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    }
    if (depth_ > 0) {
        needsPurge_ = true;
        return;
    }
    eraseFromList(listener);
    listener->release();
}

void EventDispatcher::removeAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) removeEventListener(listener);
}

std::vector<EventListener*> EventDispatcher::collect(ListenerList& list) const {
    std::vector<EventListener*> out;
    out.reserve(list.fixed.size() + list.sceneGraph.size());
    for (EventListener* l : list.fixed) {
        if (l->registered_) out.push_back(l);
    }
    for (EventListener* l : list.sceneGraph) {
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
    for (EventListener* l : pendingAdds_) {
        if (l->type_ == type && l->registered_) doomed.push_back(l);
    }
    removeAll(doomed);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    if (ListenerList* list = listFor(EventListener::Type::CUSTOM, eventName, false)) doomed = collect(*list);
    for (EventListener* l : pendingAdds_) {
        if (l->type_ == EventListener::Type::CUSTOM && l->name_ == eventName && l->registered_) doomed.push_back(l);
    }
    removeAll(doomed);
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
    for (EventListener* l : pendingAdds_) {
        if (l->registered_) doomed.push_back(l);
    }
    removeAll(doomed);
    if (depth_ == 0) custom_.clear();
}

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

size_t EventDispatcher::listenerCount(EventListener::Type type, const std::string& eventName) const {
    size_t count = 0;
    if (const ListenerList* list = findList(type, eventName)) {
        for (EventListener* l : list->fixed) count += l->registered_ ? 1 : 0;
        for (EventListener* l : list->sceneGraph) count += l->registered_ ? 1 : 0;
    }
    for (EventListener* l : pendingAdds_) {
        if (l->registered_ && l->type_ == type && (type != EventListener::Type::CUSTOM || l->name_ == eventName)) {
            ++count;
        }
    }
    return count;
}

// ---------------------------------------------------------------- ordering

void EventDispatcher::updateDrawOrder() {
    if (orderGeneration_ == graphGeneration_) return;
    orderGeneration_ = graphGeneration_;
    nextOrder_ = 1;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Draw order: children with a negative z-order, then the node, then the other children.
    std::function<void(Node*)> visit = [&](Node* node) {
        const auto& children = node->children_;
        size_t i = 0;
        for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) visit(children[i]);
        node->eventOrder_ = nextOrder_++;
        for (; i < children.size(); ++i) visit(children[i]);
    };
    visit(scene);
}

void EventDispatcher::prepare(ListenerList& list) {
    if (list.sceneGraph.empty()) return;
    if (!list.sceneGraphDirty && list.sortedGeneration == graphGeneration_) return;
    updateDrawOrder();
    std::stable_sort(list.sceneGraph.begin(), list.sceneGraph.end(), [](const EventListener* a, const EventListener* b) {
        return a->node_->eventOrder_ > b->node_->eventOrder_;
    });
    list.sortedGeneration = graphGeneration_;
    list.sceneGraphDirty = false;
}

template <class Visit>
void EventDispatcher::forEachInOrder(ListenerList& list, Visit&& visit) {
    // The vectors do not change during a dispatch: additions wait and removals are only marked.
    const auto& fixed = list.fixed;
    size_t i = 0;
    for (; i < fixed.size() && fixed[i]->fixedPriority_ < 0; ++i) {
        if (visit(fixed[i])) return;
    }
    const auto& graph = list.sceneGraph;
    for (size_t j = 0; j < graph.size(); ++j) {
        if (visit(graph[j])) return;
    }
    for (; i < fixed.size(); ++i) {
        if (visit(fixed[i])) return;
    }
}

bool EventDispatcher::isAvailable(const EventListener* listener) const {
    return listener->registered_ && listener->enabled_ && !listener->paused_ &&
           (!listener->node_ || listener->node_->isRunning());
}

// ---------------------------------------------------------------- dispatch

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
    ListenerList* list = listFor(type, name, false);
    if (list) dispatchToList(*list, event);
}

void EventDispatcher::dispatchToList(ListenerList& list, Event* event) {
    if (depth_ == 0) prepare(list);
    ++depth_;
    DepthGuard guard([this] { endDispatch(); });
    forEachInOrder(list, [&](EventListener* listener) {
        if (!isAvailable(listener)) return false;
        event->setCurrentTarget(listener->node_);
        listener->invoke(event);
        return event->isStopped();
    });
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    ListenerList& oneByOne = builtIn_[builtInIndex(EventListener::Type::TOUCH_ONE_BY_ONE)];
    ListenerList& allAtOnce = builtIn_[builtInIndex(EventListener::Type::TOUCH_ALL_AT_ONCE)];
    if (depth_ == 0) {
        prepare(oneByOne);
        prepare(allAtOnce);
    }
    ++depth_;
    DepthGuard guard([this] { endDispatch(); });
    const EventTouch::EventCode code = event->getEventCode();
    const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;

    for (Touch* touch : event->getTouches()) {
        forEachInOrder(oneByOne, [&](EventListener* listener) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
            if (code == EventTouch::EventCode::BEGAN) {
                if (!isAvailable(l)) return false;
                event->setCurrentTarget(l->node_);
                EventListenerTouchOneByOne::BeganCallback began = l->onTouchBegan;
                bool claimed = began && began(touch, event);
                if (claimed && l->registered_) l->claim(touch);
                if (event->isStopped()) return true;
                return claimed && l->isSwallowTouches();
            }
            if (!l->hasClaimed(touch)) return false;
            if (!isAvailable(l)) return false;
            event->setCurrentTarget(l->node_);
            EventListenerTouchOneByOne::Callback callback = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                                            : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                                                   : l->onTouchCancelled;
            if (finishing) l->unclaim(touch);
            if (callback) callback(touch, event);
            if (event->isStopped()) return true;
            return l->isSwallowTouches();
        });
        if (event->isStopped()) break;
    }

    if (finishing) {
        // No claim outlives its touch, not even in listeners that were skipped above.
        forEachInOrder(oneByOne, [&](EventListener* listener) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
            for (Touch* touch : event->getTouches()) l->unclaim(touch);
            return false;
        });
    }

    if (event->isStopped()) return;
    forEachInOrder(allAtOnce, [&](EventListener* listener) {
        if (!isAvailable(listener)) return false;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(listener);
        event->setCurrentTarget(l->node_);
        EventListenerTouchAllAtOnce::Callback callback;
        switch (code) {
            case EventTouch::EventCode::BEGAN: callback = l->onTouchesBegan; break;
            case EventTouch::EventCode::MOVED: callback = l->onTouchesMoved; break;
            case EventTouch::EventCode::ENDED: callback = l->onTouchesEnded; break;
            case EventTouch::EventCode::CANCELLED: callback = l->onTouchesCancelled; break;
        }
        if (callback) callback(event->getTouches(), event);
        return event->isStopped();
    });
}

void EventDispatcher::purgeRemoved(ListenerList& list, std::vector<EventListener*>& released) {
    auto purge = [&released](std::vector<EventListener*>& v) {
        auto keep = std::stable_partition(v.begin(), v.end(), [](const EventListener* l) { return l->registered_; });
        released.insert(released.end(), keep, v.end());
        v.erase(keep, v.end());
    };
    purge(list.fixed);
    purge(list.sceneGraph);
}

void EventDispatcher::endDispatch() {
    if (--depth_ > 0) return;
    std::vector<std::pair<EventListener*, int>> priorities;
    priorities.swap(pendingPriorities_);
    for (auto& change : priorities) {
        if (change.first->registered_) setPriority(change.first, change.second);
    }
    std::vector<EventListener*> released;
    if (needsPurge_) {
        needsPurge_ = false;
        for (auto& list : builtIn_) purgeRemoved(list, released);
        for (auto& entry : custom_) purgeRemoved(entry.second, released);
    }
    std::vector<EventListener*> adds;
    adds.swap(pendingAdds_);
    for (EventListener* listener : adds) {
        if (listener->registered_) {
            insert(listener);
        } else {
            released.push_back(listener);
        }
    }
    // Last: releasing may destroy listeners and, through their captures, nodes that call back in.
    for (EventListener* listener : released) listener->release();
}

}  // namespace engine
