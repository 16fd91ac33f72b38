#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Action;
class ActionManager;
class Event;
class EventDispatcher;
class EventListener;
class GLProgramState;
class Touch;

// A node of the scene graph.
//
// Children are kept in draw order: ascending local z-order, and among equal z-orders in the order
// they were added (a child whose z-order changes counts as added last at its new z-order). A
// parent retains its children.
//
// Transform from node space to the parent's space, in this order: move by -anchor (anchor point x
// content size), scale (x, y), skew (x, y degrees), rotate clockwise by rotation degrees, move to
// position. With "ignore anchor point for position" (scenes and layers) the node's lower-left
// corner sits at the position, and scale and rotation still turn about the anchor.
//
// Lifecycle: a node joins the running scene with onEnter() then onEnterTransitionDidFinish(), and
// leaves it with onExitTransitionDidStart() then onExit(); cleanup() stops its actions, schedules
// and event listeners. Overrides must call the base. While a node is not on the running scene its
// actions, schedules and listeners are paused; onEnter resumes them.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- identity
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- tree
    // Every form ends in addChild(child, localZOrder), the one to override (with
    // "using Node::addChild;" to keep the others visible). A child that already has a parent is
    // refused (logged).
    void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Direct children only. Containers that keep their children inside an inner node (scroll
    // views) answer for those.
    virtual Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    virtual Node* getChildByTag(int tag) const;
    // In draw order. Copy it before a loop that may add or remove children.
    virtual const std::vector<Node*>& getChildren() const { return children_; }
    virtual size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Highest local z-order among the children; 0 when there are none.
    int getHighestChildZOrder() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Moves a child to a new z-order (it becomes the last of that z-order).
    void reorderChild(Node* child, int localZOrder);

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    // The same, without the virtual call when the node's class keeps Node's own setter (known
    // for nodes made by createObject): for actions, which move nodes every frame.
    void applyPosition(const Vec2& position) {
        if (!plainPosition_) {
            setPosition(position);
            return;
        }
        // By component: a whole-Vec2 copy goes through the stack, and its 8-byte load can wait on
        // the two 4-byte stores before it.
        position_.x = position.x;
        position_.y = position.y;
        customTransform_ = false;
        markTransformDirty();
    }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    float getPositionX() const { return position_.x; }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionY() const { return position_.y; }
    // For 3D nodes; the 2D transform ignores it.
    void setPositionZ(float z);
    float getPositionZ() const { return positionZ_; }
    void setPosition3D(const Vec3& p);
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    float getScaleX() const { return scaleX_; }
    virtual void setScaleY(float scaleY);
    float getScaleY() const { return scaleY_; }
    void setScaleZ(float scaleZ);
    float getScaleZ() const { return scaleZ_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Euler angles in degrees (Quaternion::fromEulerDegrees' order); z is the 2D rotation.
    void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return {rotationX_, rotationY_, rotation_}; }
    // The same rotation as a quaternion, kept in step with the Euler angles: set either, read
    // both. A quaternion set is normalised (zero gives the identity) and kept as given.
    void setRotationQuat(const Quaternion& q);
    Quaternion getRotationQuat() const;
    void setSkewX(float degrees);
    float getSkewX() const { return skewX_; }
    void setSkewY(float degrees);
    float getSkewY() const { return skewY_; }

    const AffineTransform& getNodeToParentTransform() const;
    // The 3D form: T(position, z) R S(x, y, z) T(-anchor) (the anchor in points; with "ignore
    // anchor point for position" the position moves by the anchor, as in 2D). For a node without
    // x or y rotation its xy part is the 2D transform; with a skew it is the 2D transform and z.
    // Made only when asked, so 2D frames do not pay for it.
    const Mat4& getNodeToParentTransform3D() const;
    Mat4 getNodeToWorldTransform3D() const;
    // Replaces the made transform (both forms) until the position, rotation or scale is set
    // again. The position (its translation) and rotation read back from it; the scale is kept.
    void setNodeToParentTransform(const Mat4& transform);
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle mapped into the parent's space (axis-aligned hull).
    virtual Rect getBoundingBox() const;

    // --- look
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity scaled by the displayed opacity of a parent that cascades (opacity * parent / 255).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Which cameras draw the node; by default applied to every descendant too.
    void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return cameraMask_; }

    // --- lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its descendants' actions, schedules and listeners.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Extra hooks run by the base onEnter / onExit (after entering, before leaving).
    void setOnEnterCallback(std::function<void()> callback);
    void setOnExitCallback(std::function<void()> callback);

    // Pauses or resumes this node's own actions, schedules and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- schedules (callbacks receive the elapsed time; see Scheduler for the exact rule)
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every frame.
    void schedule(const Scheduler::Callback& callback, const std::string& key);
    void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
    void schedule(const Scheduler::Callback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions
    // Starts the action on this node (paused while the node is off the running scene); returns it.
    Action* runAction(Action* action);
    void stopAction(const Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;
    // True while the action is one of this node's running actions (pointer comparison only).
    bool isActionRunning(const Action* action) const;

    // --- single-touch handlers a subclass may override and route a listener to
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // --- services
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- drawing state (recorded; nothing is drawn). Retained; null until one is set.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const;

    // Public so createObject and subclasses' factories can construct; prefer create().
    Node();

    // Called by createObject with the concrete type.
    template <class T>
    static void madeAs(T* node) {
        node->plainPosition_ = std::is_same<decltype(declaringClass(&T::setPosition)), Node*>::value;
    }

protected:
    void markTransformDirty() { transformDirty_ = transform3DDirty_ = true; }

private:
    friend class ActionManager;
    friend class EventDispatcher;

    // The class that declares the setter found as T::setPosition(const Vec2&).
    template <class C>
    static C* declaringClass(void (C::*)(const Vec2&));

    void insertChild(Node* child, int localZOrder);
    template <class Visit, class Before>
    void visitChildren(Visit&& visit, Before&& before);
    template <class Visit>
    void visitChildren(Visit&& visit);
    void detachChild(Node* child, size_t index, bool cleanup);

    // What a moving action touches every frame, first: it shares a cache line with the count.
    Vec2 position_;
    mutable bool transformDirty_ = true;
    mutable bool transform3DDirty_ = true;
    bool customTransform_ = false;
    bool plainPosition_ = false;
    // Kept by the action manager: whether the node's actions are paused, how many run, and the
    // first and last of their slots (a list through the manager's tracks, in the order they run).
    bool actionsPaused_ = false;
    bool ignoreAnchorPointForPosition_ = false;
    // Whether children_ and hooks_ hold anything: the passes over a scene then read the next line
    // of a leaf not at all.
    bool hasChildren_ = false;
    bool hooked_ = false;
    unsigned int actionCount_ = 0;
    uint32_t firstAction_ = UINT32_MAX;
    uint32_t lastAction_ = UINT32_MAX;
    // What entering and leaving the scene and being freed read of every node, next: passes over a
    // large scene then touch the first line of a leaf and the first two of an inner node.
    bool running_ = false;
    bool transitionFinished_ = false;
    bool detaching_ = false;
    // Set once the node schedules something itself; other schedules are noticed by weak handle.
    bool scheduled_ = false;
    // Maintained by the event dispatcher: the listeners bound here (a list through the
    // listeners, in the order they were added) with their number.
    unsigned int eventListenerCount_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    struct Hooks {
        std::function<void()> onEnter;
        std::function<void()> onExit;
    };
    // Rarely set, so kept out of line.
    std::unique_ptr<Hooks> hooks_;
    Ref* userObject_ = nullptr;
    RefPtr<GLProgramState> programState_;
    EventListener* firstListener_ = nullptr;
    EventListener* lastListener_ = nullptr;
    std::string name_;
    int tag_ = INVALID_TAG;
    void* userData_ = nullptr;
    float positionZ_ = 0.0f;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float scaleZ_ = 1.0f;
    float rotation_ = 0.0f;
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    mutable AffineTransform transform_;
    // In step with the Euler angles; remade from them when stale.
    mutable Quaternion rotationQuat_;
    mutable bool quatStale_ = false;
    mutable Mat4 transform3D_;

    int localZOrder_ = 0;
    unsigned int orderOfArrival_ = 0;
    unsigned int nextArrival_ = 0;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    unsigned short cameraMask_ = 1;

};

}  // namespace engine
