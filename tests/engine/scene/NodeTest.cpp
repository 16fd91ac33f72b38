/*
 * Checks the scene graph's node: child order, coordinate conversions, cascading opacity and
 * colour, lifecycle calls, actions and schedules, and the 3D pose. A fixture puts up a running
 * scene for its tests, which advance frames by hand; a newly created node lives at least until the
 * frame's end drops the pool's reference. Probe nodes write their lifecycle calls into a shared
 * log, which tests about adding and removing compare by order or count. The transform tests
 * compare with worked numbers or with matrices built separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/base/Director.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/FrameDriver.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

std::vector<std::string>* gLog = nullptr;

// Records its lifecycle calls as "name:call".
class Probe : public Node {
public:
    static Probe* create(const std::string& name) {
        auto* p = engine::createObject<Probe>();
        p->setName(name);
        return p;
    }
    void onEnter() override {
        // Logged before the base call, because Node::onEnter() takes the children along: the
        // parent's entry then stands ahead of theirs. The other overrides keep the same order.
        record("enter");
        Node::onEnter();
        if (onEnterHook) onEnterHook();
    }
    void onEnterTransitionDidFinish() override {
        record("entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        record("exit");
        Node::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Node::cleanup();
    }
    std::function<void()> onEnterHook;

private:
    void record(const char* what) {
        if (gLog) gLog->push_back(getName() + ":" + what);
    }
};

class NodeTest : public ::testing::Test {
protected:
    // A fresh director each time: runWithScene only takes a scene when none runs.
    void SetUp() override {
        testing_support::EngineReset::run();
        gLog = &log;
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The reset comes first, while the log and its pointer are both valid for a probe that
        // gets a call during it. Clearing gLog afterwards keeps later probes from writing into a
        // destroyed vector.
        testing_support::EngineReset::run();
        gLog = nullptr;
    }

    std::vector<std::string> log;
    engine::Scene* scene = nullptr;
    testing_support::FrameDriver frames;
};

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(NodeTest, ChildrenStayInZOrderThenArrivalOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 0, "a");
    parent->addChild(b, -1, "b");
    parent->addChild(c, 0, "c");
    parent->addChild(d, 1, 42);
    a->setLocalZOrder(0);  // counts as added last among z 0
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a, d}));
    EXPECT_EQ(parent->getHighestChildZOrder(), 1);
    EXPECT_EQ(parent->getChildByName("c"), c);
    EXPECT_EQ(parent->getChildByTag(42), d);

    Node* grandChild = Node::create();
    c->addChild(grandChild, 0, "deep");
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);  // one level only
    EXPECT_EQ(Node::create()->getHighestChildZOrder(), 0);
}

TEST_F(NodeTest, ConversionsFollowTheWholeParentChain) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    parent->setContentSize(Size(100, 100));
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setContentSize(Size(40, 20));
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    scene->addChild(parent);

    struct Case {
        Vec2 local;
        Vec2 world;
    };
    // Worked for local (0, 0): less the anchor point (20, 10) it is (-20, -10); a quarter turn
    // clockwise maps (x, y) to (y, -x), giving (-10, 20); the position makes it (0, 40); the
    // parent doubles it and adds (100, 50), giving (100, 130).
    const Case cases[] = {
        {{0, 0}, {100, 130}},
        {{20, 10}, {120, 90}},  // the anchor point sits at the position
        {{40, 0}, {100, 50}},
        {{40, 20}, {140, 50}},
    };
    for (const Case& c : cases) {
        expectNear(child->convertToWorldSpace(c.local), c.world);
        expectNear(child->convertToNodeSpace(c.world), c.local);
    }
    // The AR forms measure from the anchor point instead of the lower left corner, so the local
    // origin lands on the child's position: 2 * (10, 20) + (100, 50).
    expectNear(child->convertToWorldSpaceAR(Vec2()), Vec2(120, 90));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 90)), Vec2());

    // The box is in the parent's space, so the parent's own scale and position play no part. The
    // turn swaps the sides to 20 by 40, and centred on (10, 20) the box starts at the origin.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-4f);
    EXPECT_NEAR(box.getMinY(), 0, 1e-4f);
    EXPECT_NEAR(box.size.width, 20, 1e-4f);
    EXPECT_NEAR(box.size.height, 40, 1e-4f);
}

TEST_F(NodeTest, LayersSitByTheirLowerLeftCornerAndScaleAboutTheirCentre) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(2048, 1536));
    layer->setPosition(100, 0);
    scene->addChild(layer);
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(100, 0));
    layer->setScale(0.5f);
    // Scaling pivots on the centre (1024, 768), so halving moves the corner in by 512 and 384. The
    // position still refers to the unscaled corner: x is 100 + 512.
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(612, 384));
    EXPECT_EQ(layer->getBoundingBox(), Rect(612, 384, 1024, 768));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromParentsThatCascade) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    middle->setOpacity(128);
    leaf->setOpacity(255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    middle->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    root->setCascadeOpacityEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, kept as 64. Turning
    // the flag on at root must reach both levels without an opacity being set again.
    EXPECT_EQ(middle->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    root->setColor(engine::Color3B(255, 0, 128));
    leaf->setColor(engine::Color3B(255, 255, 255));
    root->setCascadeColorEnabled(true);
    middle->setCascadeColorEnabled(true);
    EXPECT_EQ(leaf->getDisplayedColor(), engine::Color3B(255, 0, 128));
}

TEST_F(NodeTest, CameraMaskReachesAllDescendantsUnlessAskedNot) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    root->setCameraMask(4);
    EXPECT_EQ(grandChild->getCameraMask(), 4);
    root->setCameraMask(2, false);
    EXPECT_EQ(root->getCameraMask(), 2);
    EXPECT_EQ(child->getCameraMask(), 4);
}

TEST_F(NodeTest, JoiningAndLeavingTheRunningSceneCallTheHooksInOrder) {
    Probe* parent = Probe::create("p");
    Probe* child = Probe::create("c");
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // not on the running scene yet

    scene->addChild(parent);
    // Each phase runs over the whole subtree before the next begins, so both nodes have entered
    // before either gets "entered".
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c:enter", "p:entered", "c:entered"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    engine::WeakPtr<Probe> weakChild(child);
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p:exitStart", "c:exitStart", "p:exit", "c:exit", "p:cleanup",
                                             "c:cleanup"}));
    frames.step();  // the pool's reference from create() goes at the frame's end
    EXPECT_TRUE(weakChild.expired());
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsForTheReturn) {
    Node* node = Node::create();
    // Removal drops the scene's reference and the frame's end the pool's, so without this the node
    // would be destroyed while off the scene. The release at the end balances it.
    node->retain();
    scene->addChild(node);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    // A frame of the driver lasts 1/64 second, so a move of 64 in one second advances one unit per
    // frame.
    frames.step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);

    node->removeFromParentAndCleanup(false);
    frames.step(16);  // paused off the scene
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    // The action is still held, merely paused a quarter of the way, and after the return it goes
    // on from 16 to 32 instead of starting over.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    frames.step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTest, PauseStopsOnlyTheNodesOwnActionsAndSchedules) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    parent->schedule([&](float) { ++ticks; }, "tick");
    parent->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    child->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    // Pausing is not inherited: child moves on while the parent's action and tick stand still.
    // After the resume the parent goes on from 0, without catching up on the lost frames.
    parent->pause();
    frames.step(8);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 8);
    parent->resume();
    frames.step(8);
    EXPECT_EQ(ticks, 8);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 8);
}

TEST_F(NodeTest, HooksMayRemoveAndAddSiblings) {
    Node* parent = Node::create();
    Probe* first = Probe::create("first");
    Probe* second = Probe::create("second");
    Node* added = Node::create();
    engine::WeakPtr<Probe> weakSecond(second);
    // Runs while parent is walking its children to enter them: second is removed before its turn,
    // and added joins the list under the walk. The pass must neither enter the removed child nor
    // lose the new one.
    first->onEnterHook = [&] {
        parent->removeChild(second);
        parent->addChild(added);
    };
    parent->addChild(first);
    parent->addChild(second);
    scene->addChild(parent);
    frames.step();
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_TRUE(added->isRunning());
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{first, added}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "second:enter"), 0);

    engine::WeakPtr<Node> weakAdded(added);
    // The earlier step already dropped the pool's reference, so the parent's was the last one and
    // the node goes at once, with no further frame.
    parent->removeAllChildren();
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_TRUE(weakAdded.expired());
}

// Passes skip a node without children or hooks by its flags: whatever last changed the list, the
// child must still be entered, left and cleaned up with its parent.
TEST_F(NodeTest, PassesReachChildrenWhateverLastChangedTheList) {
    struct Case {
        const char* name;
        // Leaves parent off the scene with child in its list, by a different route in each case;
        // the shared loop then takes both through one entry and one removal.
        std::function<void(Node* parent, Probe* child)> build;
    };
    const std::vector<Case> cases = {
        {"added", [](Node* parent, Probe* child) { parent->addChild(child); }},
        {"all removed, then added",
         [](Node* parent, Probe* child) {
             parent->addChild(Node::create());
             parent->removeAllChildren();
             parent->addChild(child);
         }},
        {"the only one removed, then added",
         [](Node* parent, Probe* child) {
             Node* other = Node::create();
             parent->addChild(other);
             parent->removeChild(other);
             parent->addChild(child);
         }},
        {"reordered",
         [](Node* parent, Probe* child) {
             parent->addChild(child);
             child->setLocalZOrder(5);
         }},
        {"added while the list is emptied",
         [](Node* parent, Probe* child) {
             Node* leaving = Node::create();
             parent->addChild(leaving);
             // The parent must be on the running scene for leaving to get an exit call, whose
             // callback then adds child while removeAllChildren() is at work. The removal without
             // cleanup takes the parent off again, because the shared loop adds it itself.
             engine::Director::getInstance()->getRunningScene()->addChild(parent);
             leaving->setOnExitCallback([parent, child] { parent->addChild(child); });
             parent->removeAllChildren();
             parent->removeFromParentAndCleanup(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->retain();
        Probe* child = Probe::create("c");
        int hookCalls = 0;
        c.build(parent, child);
        // Set only after build, since one case already makes the parent exit there; the log is
        // cleared below for the same reason.
        parent->setOnExitCallback([&hookCalls] { ++hookCalls; });
        child->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
        log.clear();
        scene->addChild(parent);
        EXPECT_TRUE(child->isRunning());
        parent->removeFromParent();
        EXPECT_EQ(hookCalls, 1);
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(std::count(log.begin(), log.end(), "c:cleanup"), 1);
        EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
        parent->release();
        frames.step();
    }
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    a->addChild(nullptr);
    a->addChild(a);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_TRUE(b->getChildren().empty());
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

namespace {

using engine::Mat4;
using engine::Quaternion;
using engine::Vec3;

// Gives the matrix expected of a node turned only about z: the 2D affine lifted to 4x4, with the
// depth scale and depth position put into the third row. The affine comes from the node itself, so
// this checks that its two transforms agree.
Mat4 affineWithZ(const Node* node) {
    Mat4 m = Mat4::fromAffine(node->getNodeToParentTransform());
    m.m[2][2] = node->getScaleZ();
    m.m[2][3] = node->getPositionZ();
    return m;
}

}  // namespace

TEST_F(NodeTest, TheThreeDTransformOfATwoDNodeIsItsAffine) {
    struct Case {
        const char* what;
        Vec2 position;
        Vec2 anchor;
        Vec2 scale;
        float rotation;
        bool ignoreAnchor;
        float skewX;
    };
    const Case cases[] = {
        {"plain", {0, 0}, {0, 0}, {1, 1}, 0, false, 0},
        {"anchored, scaled, turned", {300, 120}, {0.5f, 0.25f}, {2, -0.5f}, 37, false, 0},
        {"past a full turn", {-40, 900}, {1, 1}, {0.3f, 0.3f}, -450, false, 0},
        {"a layer by its corner", {10, 20}, {0.5f, 0.5f}, {1.5f, 1.5f}, 90, true, 0},
        {"skewed", {5, 6}, {0.5f, 0.5f}, {1, 2}, 30, false, 20},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        // The anchor offset is a fraction of the size, so an empty node would hide it: (0.5, 0.25)
        // of 80 by 40 is (40, 10).
        node->setContentSize(Size(80, 40));
        node->setPosition(c.position);
        node->setPositionZ(7);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scale.x, c.scale.y);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setSkewX(c.skewX);
        EXPECT_TRUE(node->getNodeToParentTransform3D().nearlyEquals(affineWithZ(node), 1e-4f)) << c.what;
        // Setters after a first read are seen, the actions' own one too.
        node->setRotation(c.rotation + 10);
        node->setScaleZ(3);
        node->applyPosition(c.position + Vec2(9, -4));
        EXPECT_TRUE(node->getNodeToParentTransform3D().nearlyEquals(affineWithZ(node), 1e-4f)) << c.what;
    }
}

TEST_F(NodeTest, QuaternionAndEulerRotationsStayInStep) {
    Node* node = Node::create();
    // A quarter turn about y sends x to -z.
    node->setRotationQuat(Quaternion(0, 0.7071068f, 0, 0.7071068f));
    const Vec3 turned = node->getNodeToParentTransform3D().transformVector(Vec3(1, 0, 0));
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.z, -1, 1e-5f);
    // Compared as rotations, not number by number, because q and -q turn alike.
    EXPECT_TRUE(Quaternion::fromEulerDegrees(node->getRotation3D()).sameRotation(node->getRotationQuat(), 1e-5f));

    // Euler angles set give the quaternion, the 2D rotation is the Euler z.
    node->setRotation3D(Vec3(20, -35, 60));
    EXPECT_TRUE(node->getRotationQuat().sameRotation(Quaternion::fromEulerDegrees(Vec3(20, -35, 60)), 1e-6f));
    node->setRotation(15);
    EXPECT_TRUE(node->getRotationQuat().sameRotation(Quaternion::fromEulerDegrees(Vec3(20, -35, 15)), 1e-6f));

    // A zero quaternion is the identity.
    node->setRotationQuat(Quaternion(0, 0, 0, 0));
    EXPECT_EQ(node->getRotationQuat(), Quaternion::identity());
    EXPECT_EQ(node->getRotation3D(), Vec3(0, 0, 0));
}

TEST_F(NodeTest, ASetTransformStandsUntilAPoseIsSetAgain) {
    Node* parent = Node::create();
    parent->setPosition3D(Vec3(100, 0, -50));
    Node* node = Node::create();
    parent->addChild(node);
    const Quaternion turn = Quaternion::fromAxisAngle(Vec3(1, 1, 0), 0.8f);
    const Mat4 given = Mat4::translation(Vec3(5, 6, 7)) * Mat4::rotation(turn) * Mat4::scale(Vec3(2, 2, 2));
    node->setNodeToParentTransform(given);
    EXPECT_EQ(node->getNodeToParentTransform3D(), given);
    EXPECT_TRUE(Mat4::fromAffine(node->getNodeToParentTransform()).nearlyEquals(
        Mat4::fromAffine(given.toAffine()), 0));
    EXPECT_EQ(node->getPosition3D(), Vec3(5, 6, 7));
    EXPECT_TRUE(node->getRotationQuat().sameRotation(turn, 1e-5f));
    EXPECT_TRUE(Quaternion::fromEulerDegrees(node->getRotation3D()).sameRotation(turn, 1e-4f));
    // Anchor and content changes leave it standing; the world form goes through the parent.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(10, 10));
    EXPECT_EQ(node->getNodeToParentTransform3D(), given);
    EXPECT_TRUE(node->getNodeToWorldTransform3D().nearlyEquals(Mat4::translation(Vec3(100, 0, -50)) * given, 1e-4f));

    // A position set again makes it from the pose: the read-back rotation, the own scale (1).
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(Vec2(1, 2));
    // z stays 7 because a 2D position leaves the depth alone. The scale of 2 is gone, since the
    // given matrix did not change the node's own scale.
    const Mat4 made = Mat4::translation(Vec3(1, 2, 7)) * Mat4::rotation(turn);
    EXPECT_TRUE(node->getNodeToParentTransform3D().nearlyEquals(made, 1e-4f));
}
