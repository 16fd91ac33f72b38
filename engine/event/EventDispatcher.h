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
class EventTouch;
class Node;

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
// more, and one added during a dispatch hears from the next dispatch on. The draw order is
// recomputed only after the scene graph changed.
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

    // Called by nodes on the running scene when children are added, removed or reordered.
    void markSceneGraphDirty() { ++graphGeneration_; }

private:
    struct ListenerList {
        std::vector<EventListener*> fixed;       // by priority
        std::vector<EventListener*> sceneGraph;  // top-drawn first
        unsigned long long sortedGeneration = 0;
        bool fixedDirty = false;
        bool sceneGraphDirty = false;
    };
    static constexpr int kBuiltInLists = 4;

    ListenerList* listFor(const EventListener* listener, bool create);
    ListenerList* listFor(EventListener::Type type, const std::string& name, bool create);
    const ListenerList* findList(EventListener::Type type, const std::string& name) const;
    void addListener(EventListener* listener);
    void insert(EventListener* listener);
    void bindNode(EventListener* listener, Node* node);
    void unbindNode(EventListener* listener);
    bool isAvailable(const EventListener* listener) const;
    void prepare(ListenerList& list);
    void updateDrawOrder();
    template <class Visit>
    void forEachInOrder(ListenerList& list, Visit&& visit);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchToList(ListenerList& list, Event* event);
    void endDispatch();
    void purgeRemoved(ListenerList& list, std::vector<EventListener*>& released);
    void eraseFromList(EventListener* listener);
    std::vector<EventListener*> collect(ListenerList& list) const;
    void removeAll(const std::vector<EventListener*>& listeners);

    ListenerList builtIn_[kBuiltInLists];
    std::unordered_map<std::string, ListenerList> custom_;
    std::vector<EventListener*> pendingAdds_;
    std::vector<std::pair<EventListener*, int>> pendingPriorities_;
    int depth_ = 0;
    bool needsPurge_ = false;
    bool enabled_ = true;
    CustomEventObserver customObserver_;
    unsigned long long graphGeneration_ = 1;
    unsigned long long orderGeneration_ = 0;
    unsigned int nextOrder_ = 0;
};

}  // namespace engine
