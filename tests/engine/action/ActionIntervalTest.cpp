/*
 * Runs actions on a node for a counted number of frames and checks the state they leave, for plain
 * 2D forms, 3D poses, concurrent actions, endless repeats and clones. The fixture hands a scene
 * with one node to the Director, and FrameDriver advances time. The two table tests reset that
 * node before each run, start an action from a factory, step the frames and compare. Frames last
 * 1/64 s, a power of two, so their sum is exact: 32 frames are half a second with no drift.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintTo.h"
#include "engine/base/Director.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using engine::FiniteTimeAction;
using engine::Node;
using engine::Vec2;

namespace {

class ActionIntervalTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // All cases of a test share this node, so whatever one case changes must be undone before
        // the next.
        node = Node::create();
        scene->addChild(node);
    }
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
    testing_support::FrameDriver frames;
};

// One row of the 2D table. The functions receive the node when the row runs, so the table can be
// built without touching it.
struct Case {
    const char* name;
    std::function<void(Node*)> prepare;
    // A factory rather than an action, so nothing is created until its case is reached.
    std::function<FiniteTimeAction*()> make;
    int frames;  // at 1/64
    std::function<void(Node*)> check;
};

}  // namespace

TEST_F(ActionIntervalTest, EachActionReachesItsStateOnTime) {
    auto none = [](Node*) {};
    // Many rows stop part way to check the interpolation. FadeTo from 255 is at 127.5 after half
    // its time and must read 127. RotateTo 1080 is at 540 half way, so full turns are kept and not
    // cut down to the shortest arc. FadeOut lasts 0.35 s: 22 frames make 0.34375 s and fall short,
    // so the 23rd is the first that can finish it.
    const Case cases[] = {
        {"MoveTo half way", [](Node* n) { n->setPosition(10, 10); }, [] { return engine::MoveTo::create(1.0f, Vec2(74, 42)); },
         32, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(42, 26)); }},
        {"MoveTo ends exactly", [](Node* n) { n->setPosition(0.1f, 0.3f); },
         [] { return engine::MoveTo::create(0.25f, Vec2(0.7f, 0.9f)); }, 16,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.7f, 0.9f)); }},
        {"Place", none, [] { return engine::Place::create(Vec2(5, 6)); }, 1,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 6)); }},
        {"ScaleTo both axes", none, [] { return engine::ScaleTo::create(0.5f, 2.0f, 3.0f); }, 16,
         [](Node* n) {
             // 16 frames are half of 0.5 s, so x is half way from 1 to 2 and y half way from 1 to
             // 3.
             EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 2.0f);
         }},
        {"ScaleBy multiplies", [](Node* n) { n->setScale(2.0f); }, [] { return engine::ScaleBy::create(0.5f, 1.5f); }, 32,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3.0f); }},
        {"RotateTo takes the long way", none, [] { return engine::RotateTo::create(2.0f, 1080.0f); }, 64,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 540.0f); }},
        {"RotateTo 3D", none, [] { return engine::RotateTo::create(0.25f, engine::Vec3(-180, 0, 90)); }, 16,
         [](Node* n) { EXPECT_EQ(n->getRotation3D(), engine::Vec3(-180, 0, 90)); }},
        {"FadeTo cuts fractions", [](Node* n) { n->setOpacity(255); }, [] { return engine::FadeTo::create(1.0f, 0); }, 32,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 127); }},
        {"FadeIn from the current opacity", [](Node* n) { n->setOpacity(55); }, [] { return engine::FadeIn::create(0.5f); },
         16, [](Node* n) { EXPECT_EQ(n->getOpacity(), 155); }},
        {"FadeOut", none, [] { return engine::FadeOut::create(0.35f); }, 23,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [](Node* n) { n->setColor(engine::Color3B(0, 0, 0)); },
         [] { return engine::TintTo::create(1.0f, 200, 100, 50); }, 32,
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(100, 50, 25)); }},
        {"JumpBy in place peaks half way and lands", none,
         [] { return engine::JumpBy::create(0.5f, Vec2(), 15.0f, 1); }, 16,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionY(), 15.0f); }},
        {"JumpBy lands on the offset", none, [] { return engine::JumpBy::create(0.5f, Vec2(20, 0), 15.0f, 2); }, 32,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(20, 0)); }},
        {"Hide then Show", none,
         [] { return engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.5f), engine::Show::create()); },
         1, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Spawn runs side by side", none,
         [] {
             return engine::Spawn::create(engine::MoveBy::create(1.0f, Vec2(64, 0)), engine::RotateBy::create(0.5f, 90.0f));
         },
         48, [](Node* n) {
             // After 48 frames, 0.75 s, the move has covered three quarters of its 64.
             EXPECT_FLOAT_EQ(n->getPositionX(), 48.0f);
             // The turn ended at 0.5 s and must hold its final angle while the move goes on.
             EXPECT_FLOAT_EQ(n->getRotation(), 90.0f);
         }},
        {"Sequence carries time into the next action", none,
         [] {
             // 40 frames are 0.625 s. The first move is complete at 10, and the 0.125 s left is a
             // quarter of the second one, giving y = 16 / 4 = 4.
             return engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(10, 0)), engine::MoveBy::create(0.5f, Vec2(0, 16)));
         },
         40, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 4)); }},
        {"Repeat", none, [] { return engine::Repeat::create(engine::MoveBy::create(0.25f, Vec2(4, 0)), 3); }, 40,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 10.0f); }},
        {"Reversed sequence", none,
         [] {
             auto* there = engine::Sequence::create(engine::MoveBy::create(0.25f, Vec2(8, 0)), engine::RotateBy::create(0.25f, 30));
             // The reverse plays the opposite moves in the opposite order, so the 1 s of the whole
             // chain brings the node back to where it began.
             return engine::Sequence::create(there, there->reverse());
         },
         64, [](Node* n) {
             EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f);
             EXPECT_FLOAT_EQ(n->getRotation(), 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Running actions must stop before the resets: several rows end half way, and a leftover
        // action would go on changing the node during the next case.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->setScale(1.0f);
        // All three angles are cleared, since the 3D rotation case leaves a turn about x as well.
        node->setRotation3D(engine::Vec3());
        node->setOpacity(255);
        node->setColor(engine::Color3B::WHITE);
        node->setVisible(true);
        // The row's own start state comes after the defaults and before the action starts, so that
        // it overrides them and is what the action begins from.
        c.prepare(node);
        node->runAction(c.make());
        frames.step(c.frames);
        c.check(node);
    }
}

namespace {

// Holds a full pose, used both to set the node up and to state what it must reach.
struct Pose3D {
    engine::Vec3 position;
    engine::Vec3 scale;
    engine::Quaternion rotation;
};

struct Case3D {
    const char* name;
    Pose3D start;
    std::function<FiniteTimeAction*()> make;
    int frames;  // at 1/64
    Pose3D end;
};

}  // namespace

// End poses compare as quaternions (q and -q are one turn), as the Euler order is ours.
TEST_F(ActionIntervalTest, ThreeDimensionalFormsReachTheirPose) {
    using engine::Quaternion;
    using engine::Vec3;
    const Quaternion none;
    // This start is given as a quaternion, not as Euler angles, so RotateTo has to begin from the
    // rotation itself.
    const Quaternion tilted = Quaternion::fromAxisAngle(Vec3(1, 1, 0), 0.7f);
    // Uses the same three angles that the RotateTo rows get, so it is the rotation they must end
    // on.
    const Quaternion aimed = Quaternion::fromEulerDegrees(Vec3(30, -45, 120));
    const Vec3 one(1, 1, 1);
    // A row that stops half way expects the midpoint: z from -20 to 100 gives 40. Rows with 96
    // frames run 1.5 s for an action of 1 s and so check that the end is held. The two-axis forms
    // must leave z as it was, at -20 for the move and 4 for the scale. A rotation of zero length
    // must be complete after a single frame.
    const Case3D cases[] = {
        {"MoveTo a point, half way", {Vec3(10, 10, -20), one, none},
         [] { return engine::MoveTo::create(1.0f, Vec3(74, 42, 100)); }, 32, {Vec3(42, 26, 40), one, none}},
        {"MoveTo a point ends exactly and holds", {Vec3(0.1f, 0.3f, 0.7f), one, none},
         [] { return engine::MoveTo::create(1.0f, Vec3(0.7f, 0.9f, -0.1f)); }, 96, {Vec3(0.7f, 0.9f, -0.1f), one, none}},
        {"MoveTo in the plane leaves z", {Vec3(0, 0, -20), one, none},
         [] { return engine::MoveTo::create(0.5f, Vec2(8, 4)); }, 32, {Vec3(8, 4, -20), one, none}},
        {"ScaleTo three axes, half way", {Vec3(), one, none}, [] { return engine::ScaleTo::create(0.5f, 2, 3, 5); }, 16,
         {Vec3(), Vec3(1.5f, 2, 3), none}},
        {"ScaleTo two axes leaves z", {Vec3(), Vec3(1, 1, 4), none}, [] { return engine::ScaleTo::create(0.5f, 2, 3); }, 32,
         {Vec3(), Vec3(2, 3, 4), none}},
        {"RotateTo from a set quaternion", {Vec3(), one, tilted},
         [] { return engine::RotateTo::create(1.0f, Vec3(30, -45, 120)); }, 64, {Vec3(), one, aimed}},
        {"RotateTo in no time", {Vec3(), one, tilted}, [] { return engine::RotateTo::create(0.0f, Vec3(30, -45, 120)); }, 1,
         {Vec3(), one, aimed}},
        {"the three side by side, held past the end", {Vec3(5, 5, 5), Vec3(2, 2, 2), tilted},
         [] {
             return engine::Spawn::create(engine::MoveTo::create(1.0f, Vec3(-5, 7, 300)),
                                          engine::ScaleTo::create(1.0f, 0.5f, 0.25f, 3),
                                          engine::RotateTo::create(1.0f, Vec3(30, -45, 120)));
         },
         96, {Vec3(-5, 7, 300), Vec3(0.5f, 0.25f, 3), aimed}},
    };
    auto expectPose = [](Node* n, const Pose3D& pose) {
        const Vec3 p = n->getPosition3D();
        EXPECT_NEAR(p.x, pose.position.x, 1e-4f);
        EXPECT_NEAR(p.y, pose.position.y, 1e-4f);
        EXPECT_NEAR(p.z, pose.position.z, 1e-4f);
        EXPECT_NEAR(n->getScaleX(), pose.scale.x, 1e-5f);
        EXPECT_NEAR(n->getScaleY(), pose.scale.y, 1e-5f);
        EXPECT_NEAR(n->getScaleZ(), pose.scale.z, 1e-5f);
        // Comparing rotations rather than angles avoids false failures where different Euler
        // triples describe the same turn.
        EXPECT_TRUE(n->getRotationQuat().sameRotation(pose.rotation, 1e-4f));
        // The transform follows the pose the actions set (anchor at the origin here).
        const engine::Mat4 made = engine::Mat4::translation(pose.position) * engine::Mat4::rotation(pose.rotation) *
                                  engine::Mat4::scale(pose.scale);
        // The expected matrix scales first, then rotates, then moves. Comparing it as well catches
        // a transform that was not refreshed after an action changed the pose.
        EXPECT_TRUE(n->getNodeToParentTransform3D().nearlyEquals(made, 1e-3f));
    };
    for (const Case3D& c : cases) {
        // Run alone, as a clone and inside a sequence: each path lands on the same pose.
        for (int path = 0; path < 3; ++path) {
            SCOPED_TRACE(std::string(c.name) + (path == 0 ? "" : path == 1 ? ", cloned" : ", in a sequence"));
            node->stopAllActions();
            node->setPosition3D(c.start.position);
            node->setScale(c.start.scale.x, c.start.scale.y);
            // The two-argument setScale above names no z, so z is set on its own to complete the
            // start pose.
            node->setScaleZ(c.start.scale.z);
            node->setRotationQuat(c.start.rotation);
            // Called once per path, so each of the three runs gets an action of its own with no
            // progress from an earlier run.
            FiniteTimeAction* action = c.make();
            if (path == 1) action = action->clone();
            // The delay makes the action start later than the sequence, so it has to take its
            // start values when its turn comes.
            if (path == 2) action = engine::Sequence::create(engine::DelayTime::create(0.25f), action);
            node->runAction(action);
            // The 16 extra frames are exactly the 0.25 s delay, so the action itself gets the same
            // time on every path.
            frames.step(c.frames + (path == 2 ? 16 : 0));
            expectPose(node, c.end);
        }
    }
}

// Relative actions on one node must each add their own change to the current value. If one wrote
// its start plus its progress instead, it would wipe out what the others had done.
TEST_F(ActionIntervalTest, ConcurrentRelativeActionsAddUp) {
    node->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    node->runAction(engine::MoveBy::create(0.5f, Vec2(0, 32)));
    node->runAction(engine::RotateBy::create(1.0f, 360.0f));
    node->runAction(engine::RotateBy::create(1.0f, 360.0f));
    frames.step(64);
    // The shorter move ends after 32 frames, and its 32 in y stays while the longer one finishes
    // x.
    EXPECT_EQ(node->getPosition(), Vec2(64, 32));
    // Two full turns add up to 720; the angle is not wrapped to 360.
    EXPECT_FLOAT_EQ(node->getRotation(), 720.0f);
}

TEST_F(ActionIntervalTest, RepeatForeverRestartsWithTheLeftOverTime) {
    int calls = 0;
    // A round lasts 0.13 s, or 8.32 frames, so it ends between frames. The zero-length RotateBy
    // applies its whole 30 degrees at once and the call follows directly.
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.13f), engine::RotateBy::create(0.0f, 30.0f), engine::CallFunc::create([&] { ++calls; }))));
    frames.step(64);  // 1 s holds 7 rounds of 0.13 s
    // Seven rounds end at 0.91 s and the eighth would end at 1.04 s, past the 64 frames.
    EXPECT_EQ(calls, 7);
    // 7 rounds of 30 degrees, which also shows that the turn and the call ran equally often.
    EXPECT_FLOAT_EQ(node->getRotation(), 210.0f);
    // However many rounds have passed, the repeat counts as one running action and does not
    // finish.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionIntervalTest, ClonesRunIndependently) {
    auto* move = engine::MoveBy::create(0.5f, Vec2(32, 0));
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    // The clone is taken after the original was started, and it must still run from its own
    // beginning on its own node.
    other->runAction(move->clone());
    frames.step(16);
    // 16 frames are half of 0.5 s, so both nodes stand at half of 32. A clone sharing progress or
    // target with the original would leave them apart.
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    EXPECT_FLOAT_EQ(other->getPositionX(), 16);
}
