#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class EventTouch;
class Node;
class Touch;

// Delivers events to listeners, synchronously, in priority order:
//   1. fixed-priority listeners with a priority below 0, lowest first;
//   2. scene-graph listeners, the node drawn on top first: a later sibling before an earlier one,
//      a higher local z-order first, children above their parent, and children with a negative
//      z-order below it; listeners on the same node in the order they were added;
//   3. fixed-priority listeners with a priority of 0 or more, lowest first.
// Equal fixed priorities keep the order they were added in. Listeners bound to a node hear nothing
// while the node is off the running scene or paused.
//
// Listeners and nodes may be added or removed inside a handler: a removed listener hears nothing
// more, and one added during a dispatch hears from the next dispatch on.
//
// The listeners of each kind are kept in that order as the scene changes: a listener takes its
// place when its node enters the running scene and leaves it when the node leaves; a change of
// z-order moves the listeners of the node's subtree only. During a dispatch the order stays as it
// was; the changes apply when it ends. A touch remembers the listeners that claimed it, so its
// moves, end and cancel go to those alone.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. A listener can be registered once; a clone can go elsewhere.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A free custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    // Gives a listener a fixed priority; a listener bound to a node stays bound for pause and removal.
    void setPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    // Listeners bound to this node; its children's too when recursive.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    // Every custom listener of this event name, whoever added it.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Hears every custom event dispatched while enabled, before its listeners (the host's event
    // log). One observer; an empty one removes it. Listener removals leave it in place.
    using CustomEventObserver = std::function<void(const EventCustom& event)>;
    void setCustomEventObserver(CustomEventObserver observer) { customObserver_ = std::move(observer); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Registered listeners of a type (custom: of that event name).
    size_t listenerCount(EventListener::Type type, const std::string& eventName = {}) const;
    bool isDispatching() const { return depth_ > 0; }

    // Called by nodes: one entered or left the running scene, or one on it moved among its
    // siblings (its subtree's listeners move with it).
    void nodeEntered(Node* node);
    void nodeLeft(Node* node);
    void nodeReordered(Node* node);

    // Whether `a` comes before `b` in the delivery order (see ListenerOrder).
    static bool comesBefore(const EventListener* a, const EventListener* b);

private:
    struct ListenerList {
        EventListener::Ordered ordered;  // those that can hear, in delivery order
        // Every registered one, and removed ones until the dispatch under way ends.
        EventListener* first = nullptr;
        EventListener* last = nullptr;
    };
    struct Claim {
        const Touch* touch = nullptr;
        std::vector<EventListenerTouchOneByOne*> listeners;  // in the order they claimed
    };
    static constexpr int kBuiltInLists = 4;

    ListenerList* listFor(const EventListener* listener, bool create);
    ListenerList* listFor(EventListener::Type type, const std::string& name, bool create);
    const ListenerList* findList(EventListener::Type type, const std::string& name) const;
    void addListener(EventListener* listener);
    void bindNode(EventListener* listener, Node* node);
    void unbindNode(EventListener* listener);
    bool isAvailable(const EventListener* listener) const;
    bool belongsPlaced(const EventListener* listener) const;
    void unplace(EventListener* listener);
    void place(EventListener* listener);
    void resync(const std::vector<EventListener*>& listeners);
    static bool drawnLater(const Node* x, const Node* y);
    void collectSubtree(Node* node, std::vector<EventListener*>& out) const;
    void resyncNode(Node* node);
    void forget(EventListener* listener);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchToList(ListenerList& list, Event* event);
    void dispatchToClaimants(EventTouch* event, Touch* touch, bool finishing);
    Claim* claimOf(const Touch* touch);
    void dropClaim(const Touch* touch);
    void unclaimAll(EventListenerTouchOneByOne* listener);
    void endDispatch();
    std::vector<EventListener*> collect(const ListenerList& list) const;
    void removeAll(const std::vector<EventListener*>& listeners);

    ListenerList builtIn_[kBuiltInLists];
    std::unordered_map<std::string, ListenerList> custom_;
    std::vector<Claim> claims_;
    // Scratch for moving listeners to new places.
    std::vector<EventListener*> subtree_;
    std::vector<EventListener::Ordered::node_type> taken_;
    // Waiting for the end of the dispatch under way: listeners to place anew (or to let go of,
    // once removed), and priority changes.
    std::vector<EventListener*> resyncAfterDispatch_;
    std::vector<std::pair<EventListener*, int>> pendingPriorities_;
    int depth_ = 0;
    bool enabled_ = true;
    CustomEventObserver customObserver_;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
