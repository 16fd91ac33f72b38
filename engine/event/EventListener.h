#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/event/ListenerOrder.h"

namespace engine {

class Event;
class Node;

// A receiver registered with the event dispatcher, either bound to a node (scene-graph priority:
// the node drawn on top hears first; paused while the node is off the running scene or paused;
// removed with the node's cleanup or destruction) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, ACCELERATION, CUSTOM };

    Type getType() const { return type_; }
    // The event name for custom listeners, empty otherwise.
    const std::string& getListenerName() const { return name_; }

    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // The node it is bound to, or null.
    Node* getAssociatedNode() const { return node_; }
    bool hasSceneGraphPriority() const { return sceneGraphPriority_; }
    int getFixedPriority() const { return fixedPriority_; }

    // True when the callbacks needed to receive events are set.
    virtual bool checkAvailable() const = 0;
    // An unregistered copy with the same callbacks (autoreleased).
    virtual EventListener* clone() const = 0;
    // Delivers a non-touch event.
    virtual void invoke(Event* event);

protected:
    EventListener(Type type, std::string name) : type_(type), name_(std::move(name)) {}

private:
    friend class EventDispatcher;
    using Ordered = std::set<EventListener*, ListenerOrder>;

    Type type_;
    std::string name_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    bool sceneGraphPriority_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
    // The other listeners bound to the same node, in the order they were added.
    EventListener* prevOnNode_ = nullptr;
    EventListener* nextOnNode_ = nullptr;

    // Kept by the dispatcher: the listeners of the same kind (a list through them), when this one
    // was added (ties go in that order), and its place in the delivery order, which it has while
    // it can hear (bound to a node on the running scene, or with a fixed priority).
    EventListener* prevOfKind_ = nullptr;
    EventListener* nextOfKind_ = nullptr;
    uint64_t serial_ = 0;
    Ordered::iterator place_;
    bool placed_ = false;
    // Waiting for the end of the dispatch under way to be placed anew.
    bool resync_ = false;
};

}  // namespace engine
