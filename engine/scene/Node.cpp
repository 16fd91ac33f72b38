/*
 * Implements the scene tree: child lists sorted by z-order, local and world transforms, inherited
 * colour and opacity, the lifecycle, and thin forwards to the Director's scheduler, action manager
 * and event dispatcher. A parent retains its children, while parent_ is a plain back pointer.
 * Geometry setters mark the transforms dirty and the getters compute them on demand. Lifecycle
 * calls walk a retained snapshot of the children, and the enter and exit walks recheck parent_
 * because a callback may change the tree. running_ decides whether an added child is entered and
 * whether new schedules and actions start paused.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Exact values for quarter turns, so a node turned by 90 degrees maps whole points to whole points.
void sinCosDegrees(float degrees, float& s, float& c) {
    float quarter = degrees / 90.0f;
    // The bound keeps the cast to long in range; larger angles take the general path below.
    if (quarter == std::floor(quarter) && std::fabs(quarter) < 1.0e6f) {
        // For -90 degrees quarter is -1, the remainder is -1 and is lifted to 3, so s is -1 and c
        // is 0.
        long turns = static_cast<long>(quarter) % 4;
        if (turns < 0) turns += 4;
        static const float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        static const float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        s = kSin[turns];
        c = kCos[turns];
        return;
    }
    float rad = degrees * kPi / 180.0f;
    s = std::sin(rad);
    c = std::cos(rad);
}

}  // namespace

// Visits the children as they are now, retained, so a visit may change the list. An inner child's
// second line (its children, read next) is asked for a few children ahead, so those fetches
// overlap; a leaf's flags, in the first line, say there is nothing more to read.
template <class Visit, class Before>
void Node::visitChildren(Visit&& visit, Before&& before) {
    constexpr size_t kAhead = 8;
    const std::vector<RefPtr<Node>> kept(children_.begin(), children_.end());
    const size_t n = kept.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && kept[i + kAhead]->hasChildren_) {
            __builtin_prefetch(reinterpret_cast<const char*>(kept[i + kAhead].get()) + kCacheLine);
        }
        before(kept, i);
        visit(kept[i].get());
    }
}

template <class Visit>
void Node::visitChildren(Visit&& visit) {
    visitChildren(visit, [](const std::vector<RefPtr<Node>>&, size_t) {});
}

Node::Node() = default;

Node* Node::create() { return createObject<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i) {
        // A child freed here reads its first three lines: asked for a few children ahead.
        if (i + 4 < n) prefetchLines(children_[i + 4], 3);
        Node* child = children_[i];
        // Cleared before the release, since a child that someone else still holds lives on and
        // must not point at a dead parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    // The action manager holds a reference while a node has actions, so only a node deleted by
    // hand can still have some here.
    Director* director = Director::getInstance();
    if (actionCount_ > 0) director->getActionManager()->forgetTarget(this);
    // The schedule calls raise this flag and the unschedule calls do not lower it, so it means
    // that something was scheduled at some time, not that it still is.
    if (scheduled_) director->getScheduler()->unscheduleAllForTarget(this);
    if (eventListenerCount_ > 0) director->getEventDispatcher()->removeEventListenersForTarget(this);
}

void Node::setOnEnterCallback(std::function<void()> callback) {
    // The callbacks sit in a block made on first use, so a node without any pays for one pointer
    // only. hooked_ is not cleared by an empty callback, which is why onEnter() and onExit() test
    // the function as well.
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    hooked_ = true;
    hooks_->onEnter = std::move(callback);
}

void Node::setOnExitCallback(std::function<void()> callback) {
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    hooked_ = true;
    hooks_->onExit = std::move(callback);
}

void Node::setUserObject(Ref* object) {
    // Retained before the release, so that setting the same object again cannot free it in
    // between.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so that its onEnter() can already read the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child for \"%s\"", name_.c_str());
        return;
    }
    // A node has one parent at a time: the caller must remove it from the old one before adding it
    // here.
    if (child->parent_ || child == this) {
        log("Node::addChild: \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    if (running_) {
        // The child's onEnter may take it out again, and that must not free it under our feet.
        RefPtr<Node> hold(child);
        child->onEnter();
        // If this node is still in its transition, the child is left for
        // onEnterTransitionDidFinish(), which reaches it with its siblings.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    // Most parents get a few children: one allocation for them instead of three.
    if (children_.capacity() == 0) children_.reserve(4);
    // Keeps children_ sorted by z, with equal values in order of arrival, because upper_bound
    // stops after the last equal one. Among z values 0, 0, 5 a new child with z 0 goes to index 2.
    auto pos = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(pos, child);
    // Mirrors whether children_ is empty, so each place that changes the list must keep the flag
    // in step.
    hasChildren_ = true;
}

// With duplicate names the child with the lowest z wins, and among equal z the earliest arrival.
// getChildByTag() picks in the same way.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// The list is sorted, so the last child has the highest z.
int Node::getHighestChildZOrder() const { return children_.empty() ? 0 : children_.back()->localZOrder_; }

void Node::removeChild(Node* child, bool cleanup) {
    // detaching_ is set while detachChild() runs the callbacks, so a child that removes itself in
    // onExit() does not start a second removal.
    if (!child || child->parent_ != this || child->detaching_) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

// The child leaves and is cleaned up while still linked, so its callbacks can reach the parent.
// The release comes last because it may free the child.
void Node::detachChild(Node* child, size_t, bool cleanup) {
    child->detaching_ = true;
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks above may have reordered the siblings: look the child up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    hasChildren_ = !children_.empty();
    child->parent_ = nullptr;
    child->detaching_ = false;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (children_.empty()) return;
    std::vector<Node*> removed;
    // Taking the whole list away first lets a callback add new children: they go into the now
    // empty children_ and this loop does not touch them.
    removed.swap(children_);
    hasChildren_ = false;
    // Marked before the first callback runs, so a removeChild() on any of these siblings from
    // inside a callback returns at once.
    for (Node* child : removed) child->detaching_ = true;
    for (Node* child : removed) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->detaching_ = false;
    }
    // Released in a pass of their own, so each sibling is still alive while the callbacks of the
    // others run.
    for (Node* child : removed) child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    // The parent's list is sorted by z, so the parent has to move the child; writing the value
    // alone would break the order.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // The child still names this parent but is off the list while removeAllChildrenWithCleanup()
    // runs, so there is only the value to store.
    if (it == children_.end()) {
        child->localZOrder_ = localZOrder;
        return;
    }
    // Reinserting gives the child a new arrival number, so it ends up after the siblings of the
    // same z, even when its z did not change.
    children_.erase(it);
    insertChild(child, localZOrder);
    // Listeners in the child's subtree take their new places in the touch order.
    if (running_) getEventDispatcher()->nodeReordered(child);
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // Ends the use of a matrix given to setNodeToParentTransform(): from here on the transform is
    // built from the separate fields again.
    customTransform_ = false;
    markTransformDirty();
}

void Node::setPositionZ(float z) {
    positionZ_ = z;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& p) {
    setPosition(Vec2(p.x, p.y));
    // setPosition() has already marked the transforms dirty, and they are computed only when read,
    // so a plain store is enough.
    positionZ_ = p.z;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scaleZ_ = scale;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    scaleZ_ = scaleZ;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    // The quaternion is rebuilt from the three angles when it is next read.
    quatStale_ = true;
    customTransform_ = false;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    // The x and y angles can be stored directly because setRotation() then marks the quaternion
    // and the transforms stale for all three.
    rotationX_ = degrees.x;
    rotationY_ = degrees.y;
    setRotation(degrees.z);
}

void Node::setRotationQuat(const Quaternion& q) {
    const Quaternion unit = q.getNormalized();
    const Vec3 euler = unit.toEulerDegrees();
    rotationX_ = euler.x;
    rotationY_ = euler.y;
    setRotation(euler.z);
    // Stored after setRotation(), which marks the quaternion stale. Clearing the flag makes
    // getRotationQuat() return this value instead of one that went through Euler angles and back.
    rotationQuat_ = unit;
    quatStale_ = false;
}

Quaternion Node::getRotationQuat() const {
    if (quatStale_) {
        rotationQuat_ = Quaternion::fromEulerDegrees(Vec3(rotationX_, rotationY_, rotation_));
        quatStale_ = false;
    }
    return rotationQuat_;
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // A matrix set as a whole is the source here, and the position, rotation and scale fields are
    // not consulted.
    if (customTransform_) {
        transform_ = transform3D_.toAffine();
        transformDirty_ = false;
        return transform_;
    }
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // The position then means the lower-left corner. For size 100 x 50 with a middle anchor at
    // position (0, 0), x and y become 50 and 25, and subtracting the anchor below brings the
    // corner of an unturned, unscaled node back to (0, 0).
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise rotation: the standard counter-clockwise matrix with the negated angle.
    float s = 0.0f;
    float c = 1.0f;
    sinCosDegrees(-rotation_, s, c);
    float kx = skewX_ == 0.0f ? 0.0f : std::tan(skewX_ * kPi / 180.0f);
    float ky = skewY_ == 0.0f ? 0.0f : std::tan(skewY_ * kPi / 180.0f);
    // R * K * S with R = [c -s; s c], K = [1 kx; ky 1], S = diag(sx, sy).
    float m00 = (c - s * ky) * scaleX_;
    float m01 = (c * kx - s) * scaleY_;
    float m10 = (s + c * ky) * scaleX_;
    float m11 = (s * kx + c) * scaleY_;
    transform_.a = m00;
    transform_.b = m10;
    transform_.c = m01;
    transform_.d = m11;
    // Makes the anchor point land on (x, y) whatever the rotation, scale and skew. With scale 2,
    // anchor (50, 25) and position (200, 100), tx is 100 and ty is 50, so the anchor's x maps to 2
    // * 50 + 100 = 200.
    transform_.tx = x - (m00 * anchor.x + m01 * anchor.y);
    transform_.ty = y - (m10 * anchor.x + m11 * anchor.y);
    transformDirty_ = false;
    return transform_;
}

const Mat4& Node::getNodeToParentTransform3D() const {
    // With a custom matrix transform3D_ is the source itself, not a cache, and must not be
    // recomputed from the fields.
    if (!transform3DDirty_ || customTransform_) return transform3D_;
    // Rotation and scale alone cannot express skew, so a skewed node starts from the 2D transform
    // and adds the z scale and z position. The x and y angles take no part on this path.
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        transform3D_ = Mat4::fromAffine(getNodeToParentTransform());
        transform3D_.m[2][2] = scaleZ_;
        transform3D_.m[2][3] = positionZ_;
    } else {
        const Vec2 anchor = getAnchorPointInPoints();
        Vec3 position(position_.x, position_.y, positionZ_);
        if (ignoreAnchorPointForPosition_) {
            position.x += anchor.x;
            position.y += anchor.y;
        }
        // R S, then the anchor's move and the position folded into the last column.
        Mat4 m = Mat4::rotation(getRotationQuat());
        const float scale[3] = {scaleX_, scaleY_, scaleZ_};
        for (int r = 0; r < 3; ++r) {
            // Scaling column c means that the scale acts before the rotation, along the node's own
            // axes.
            for (int c = 0; c < 3; ++c) m.m[r][c] *= scale[c];
        }
        // The same anchor rule as in 2D. The anchor has no z part, so the third column does not
        // enter.
        for (int r = 0; r < 3; ++r) m.m[r][3] = (r == 0 ? position.x : r == 1 ? position.y : position.z) -
                                                (m.m[r][0] * anchor.x + m.m[r][1] * anchor.y);
        transform3D_ = m;
    }
    transform3DDirty_ = false;
    return transform3D_;
}

Mat4 Node::getNodeToWorldTransform3D() const {
    Mat4 t = getNodeToParentTransform3D();
    // Each parent goes on the left, so a point passes through the nearest node first and the root
    // last. The product is not cached, so the cost of a call grows with the depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform3D() * t;
    return t;
}

// Makes the matrix the source of the transform. Position and rotation are read out of it so that
// their getters agree with it, and the matrix stays in force until a setter that clears
// customTransform_ is called.
void Node::setNodeToParentTransform(const Mat4& transform) {
    const Vec3 t = transform.getTranslation();
    position_ = Vec2(t.x, t.y);
    positionZ_ = t.z;
    const Quaternion q = transform.getRotation();
    const Vec3 euler = q.toEulerDegrees();
    rotationX_ = euler.x;
    rotationY_ = euler.y;
    rotation_ = euler.z;
    rotationQuat_ = q;
    quatStale_ = false;
    transform3D_ = transform;
    customTransform_ = true;
    // The 2D form still has to be derived from the matrix, while the 3D form is the matrix itself.
    transformDirty_ = true;
    transform3DDirty_ = false;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point: for size 100 x 50 with a middle anchor, the node's own (50,
    // 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates, and for this node's own content rectangle only; the children do
    // not widen it.
    return getNodeToParentTransform().apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

// ---------------------------------------------------------------- look

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, so the chain ends at the first ancestor that does not cascade. An
    // opacity of 128 under a displayed 128 gives 64.25, cut to 64.
    if (parent_ && parent_->cascadeOpacity_) {
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255.0f);
    }
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<uint8_t>(color_.r * p.r / 255.0f), static_cast<uint8_t>(color_.g * p.g / 255.0f),
                static_cast<uint8_t>(color_.b * p.b / 255.0f)};
    }
    return color_;
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    cameraMask_ = mask;
    if (!applyChildren) return;
    // Reaches the present children and their subtrees; a child added later keeps its own mask.
    for (Node* child : children_) child->setCameraMask(mask, true);
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    // Both flags are set before any callback runs: a child added during the walk is then entered
    // by addChild(), but its transition call waits until this node's own has finished.
    transitionFinished_ = false;
    running_ = true;
    if (eventListenerCount_ > 0) getEventDispatcher()->nodeEntered(this);
    resume();
    if (hasChildren_) {
        // The snapshot may be out of date: a child taken out by a sibling's callback is skipped,
        // and one that already runs is not entered twice.
        visitChildren([this](Node* child) {
            if (child->parent_ == this && !child->running_) child->onEnter();
        });
    }
    // Called after the walk, so the hook finds the children already entered.
    if (hooked_ && hooks_->onEnter) hooks_->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    if (!hasChildren_) return;
    visitChildren([this](Node* child) {
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    if (!hasChildren_) return;
    visitChildren([this](Node* child) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    // Called first, while this node and its children still count as running.
    if (hooked_ && hooks_->onExit) hooks_->onExit();
    pause();
    // Cleared before the children leave, so a child added by one of their callbacks is not
    // entered.
    running_ = false;
    if (eventListenerCount_ > 0) getEventDispatcher()->nodeLeft(this);
    transitionFinished_ = false;
    if (!hasChildren_) return;
    visitChildren([this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExit();
    });
}

void Node::cleanup() {
    // onExit() only pauses, while this drops the actions, schedules and listeners, so a node put
    // back into the scene afterwards does not pick up where it left off.
    stopAllActions();
    unscheduleAllCallbacks();
    if (eventListenerCount_ > 0) getEventDispatcher()->removeEventListenersForTarget(this);
    if (!hasChildren_) return;
    ActionManager* actions = getActionManager();
    // In a large scene, what each child's actions hold lies far apart: asked for a few children
    // ahead, in stages, the fetches overlap instead of waiting on one another.
    const bool ahead = actions->tracksScattered();
    visitChildren(
        [](Node* child) { child->cleanup(); },
        [actions, ahead](const std::vector<RefPtr<Node>>& kept, size_t i) {
            if (!ahead) return;
            const size_t n = kept.size();
            // Each child passes the stages in turn: child 9 gets stage 0 at i = 0, stage 1 at i =
            // 3, stage 2 at i = 6, and is cleaned up at i = 9.
            if (i + 9 < n) actions->prefetchRemoval(kept[i + 9].get(), 0);
            if (i + 6 < n) actions->prefetchRemoval(kept[i + 6].get(), 1);
            if (i + 3 < n) actions->prefetchRemoval(kept[i + 3].get(), 2);
        });
}

// Affects this node alone. When a subtree leaves the scene, each child is paused by its own
// onExit().
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    if (eventListenerCount_ > 0) getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    if (eventListenerCount_ > 0) getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- schedules

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduled_ = true;
    // Starts paused when the node is not running; the resume() in onEnter() sets it going. The
    // callback captures this, so it must be gone before the node is, which the destructor sees to
    // through scheduled_.
    getScheduler()->schedulePerFrame([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const Scheduler::Callback& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduled_ = true;
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    // As with schedules, an action given to a node that is not running waits for onEnter().
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(const Action* action) { getActionManager()->removeActionFromTarget(action, this); }

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return getActionManager()->getNumberOfRunningActionsInTargetByTag(this, tag);
}

bool Node::isActionRunning(const Action* action) const { return getActionManager()->isActionRunning(action, this); }

// ---------------------------------------------------------------- touch handlers

bool Node::onTouchBegan(Touch*, Event*) { return false; }
void Node::onTouchMoved(Touch*, Event*) {}
void Node::onTouchEnded(Touch*, Event*) {}
void Node::onTouchCancelled(Touch*, Event*) {}

// ---------------------------------------------------------------- services

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

void Node::setGLProgramState(GLProgramState* state) { programState_ = state; }

GLProgramState* Node::getGLProgramState() const { return programState_.get(); }

}  // namespace engine
