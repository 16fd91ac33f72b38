/*
 * Compares what an action does when a node runs it with what its own functions do, and checks that
 * overrides in subclasses of actions and nodes still take part. The fixture supplies a running
 * scene, and its helper adds fresh nodes to it, so an action starts to move its node in the next
 * driver step. Actions that a test drives by hand or reads after their end are retained, since no
 * node holds them then.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseAction.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using engine::Node;
using engine::Vec2;

namespace {

class ActionProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // A new node for each call, so that one case does not start from the position or rotation
    // another left behind.
    Node* node() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    engine::Scene* scene = nullptr;
    testing_support::FrameDriver frames;
};

// Counts the steps that reach its own update: a subclass may change what a step does.
class CountingMoveTo : public engine::MoveTo {
public:
    // Counts and then passes the step on, so a test can check both that the override was reached
    // and that the node still moved.
    void update(float t) override {
        ++updates;
        MoveTo::update(t);
    }
    int updates = 0;
};

class CountingNode : public Node {
public:
    // Sees the moves made through the virtual function; a position written straight into the node
    // would leave the count at 0.
    void setPosition(const Vec2& position) override {
        ++moves;
        Node::setPosition(position);
    }
    int moves = 0;
};

}  // namespace

// The action manager runs composites as data; anything else drives them through their own
// functions. Both must agree, frame by frame.
TEST_F(ActionProgramTest, ACompositeSteppedByHandGoesAsWhenRun) {
    using Make = std::function<engine::ActionInterval*()>;
    // Holds a factory instead of an action because a case needs two: an action keeps its target
    // and elapsed time, so one object cannot serve both nodes.
    struct Case {
        const char* name;
        Make make;
    };
    auto move = [](float d, float x, float y) { return engine::MoveBy::create(d, Vec2(x, y)); };
    // The lengths are mostly no whole number of frames: 0.3 s is 19.2 frames, so the first leg
    // ends inside frame 20 and the rest of that frame has to go to the second leg.
    const Case cases[] = {
        {"sequence carrying time", [&] { return engine::Sequence::create(move(0.3f, 30, 0), move(0.2f, 0, 20)); }},
        {"sequence with a step of no length",
         [&] { return engine::Sequence::create(move(0.25f, 8, 0), engine::RotateBy::create(0.0f, 45.0f), move(0.25f, 8, 0)); }},
        {"repeat", [&] { return engine::Repeat::create(move(0.15f, 5, 5), 4); }},
        {"repeat forever", [&] { return engine::RepeatForever::create(engine::Sequence::create(move(0.1f, 3, 0), move(0.1f, -1, 0))); }},
        {"spawn", [&] { return engine::Spawn::create(move(0.5f, 40, 0), engine::RotateBy::create(0.3f, 90.0f)); }},
        {"ease", [&] { return engine::EaseAction::backOut(move(0.5f, 100, 0)); }},
    };
    const float dt = frames.dt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* run = node();
        Node* byHand = node();
        run->runAction(c.make());
        engine::ActionInterval* driven = c.make();
        // No node owns this copy, so the reference carries it over the pool drains at the frame
        // ends.
        driven->retain();
        // Has to come before the first step, since this is what binds the action to byHand.
        driven->startWithTarget(byHand);
        // 50 frames are about 0.78 s, longer than the longest case that ends (four times 0.15 s),
        // so the frames after the end are compared too.
        for (int frame = 1; frame <= 50; ++frame) {
            frames.step();
            // A node drops a finished action by itself; driven by hand, the check has to be made
            // here. The endless case is stepped in all 50 frames.
            if (!driven->isDone()) driven->step(dt);
            ASSERT_NEAR(byHand->getPositionX(), run->getPositionX(), 1e-3f) << frame;
            ASSERT_NEAR(byHand->getPositionY(), run->getPositionY(), 1e-3f) << frame;
            ASSERT_NEAR(byHand->getRotation(), run->getRotation(), 1e-3f) << frame;
        }
        // Clears the target whether the action has ended or, like the endless one, is still under
        // way.
        driven->stop();
        EXPECT_EQ(driven->getTarget(), nullptr);
        driven->release();
    }
}

TEST_F(ActionProgramTest, ASubclassOfABuiltInKindStepsThroughItsOwnUpdate) {
    Node* alone = node();
    Node* inSequence = node();
    // createObject() hands its arguments to init(), so the subclass needs no create() of its own.
    auto* first = engine::createObject<CountingMoveTo>(0.25f, Vec2(16, 0));
    auto* second = engine::createObject<CountingMoveTo>(0.25f, Vec2(16, 0));
    first->retain();
    second->retain();
    alone->runAction(first);
    inSequence->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), second));
    frames.step(32);
    // 0.25 s are 16 frames with one update each. The second action gets one more: frame 16 ends
    // the delay and starts it at 0, then frames 17 to 32 carry it to 1.
    EXPECT_EQ(first->updates, 16);
    EXPECT_EQ(second->updates, 17);  // the sequence starts it on its boundary frame with 0
    EXPECT_EQ(alone->getPosition(), Vec2(16, 0));
    EXPECT_EQ(inSequence->getPosition(), Vec2(16, 0));
    first->release();
    second->release();
}

TEST_F(ActionProgramTest, RunningActionsTellTheirTimeTargetAndEnd) {
    Node* n = node();
    auto* there = engine::MoveBy::create(0.5f, Vec2(32, 0));
    auto* back = engine::MoveBy::create(0.5f, Vec2(-32, 0));
    auto* trip = engine::Sequence::create(there, back);
    // The casts give the list one element type, which the loop needs to work out what it runs
    // over.
    for (engine::Action* a : {static_cast<engine::Action*>(there), static_cast<engine::Action*>(back),
                              static_cast<engine::Action*>(trip)}) {
        a->retain();
    }
    n->runAction(trip);
    // The frame numbers are steps to add, not totals: 16 frames give 0.25 s, 32 more make 48 and
    // 0.75 s. The leg that is running has the node as its target; the other has none, be it
    // finished or not yet begun.
    const struct {
        int frames;
        float elapsed;
        Node* thereTarget;
        Node* backTarget;
    } checks[] = {{16, 0.25f, n, nullptr}, {32, 0.75f, nullptr, n}};
    for (const auto& check : checks) {
        frames.step(check.frames);
        SCOPED_TRACE(frames.framesStepped());
        EXPECT_FLOAT_EQ(trip->getElapsed(), check.elapsed);
        EXPECT_FALSE(trip->isDone());
        EXPECT_EQ(trip->getTarget(), n);
        EXPECT_EQ(there->getTarget(), check.thereTarget);
        EXPECT_EQ(back->getTarget(), check.backTarget);
    }
    // Frame 64 is the full second. The sequence ends, both legs cancel out (32 - 32 = 0), and the
    // targets are cleared although the test still holds the actions.
    frames.step(16);
    EXPECT_TRUE(trip->isDone());
    EXPECT_FLOAT_EQ(trip->getElapsed(), 1.0f);
    EXPECT_EQ(trip->getTarget(), nullptr);
    EXPECT_EQ(back->getTarget(), nullptr);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    for (engine::Action* a : {static_cast<engine::Action*>(there), static_cast<engine::Action*>(back),
                              static_cast<engine::Action*>(trip)}) {
        a->release();
    }
}

TEST_F(ActionProgramTest, ANodeThatOverridesSetPositionIsMovedThroughIt) {
    using Make = std::function<engine::FiniteTimeAction*()>;
    const struct {
        const char* name;
        Make make;
    } cases[] = {
        {"move by", [] { return engine::MoveBy::create(0.25f, Vec2(8, 0)); }},
        {"move to", [] { return engine::MoveTo::create(0.25f, Vec2(8, 0)); }},
        {"jump by", [] { return engine::JumpBy::create(0.25f, Vec2(8, 0), 4.0f, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* n = engine::createObject<CountingNode>();
        scene->addChild(n);
        n->runAction(c.make());
        frames.step(16);
        // 0.25 s are 16 frames, with one setPosition() call in each, the last included. A second
        // call in a frame, or one made at the start, would show here.
        EXPECT_EQ(n->moves, 16);
        EXPECT_EQ(n->getPosition(), Vec2(8, 0));
    }
}
