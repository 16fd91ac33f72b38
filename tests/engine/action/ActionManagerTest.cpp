/*
 * Runs actions on nodes of a live scene through simulated frames and checks when they step, finish
 * and vanish. The fixture starts a scene with one child for a test; the test then adds actions and
 * advances time through the frame driver. A frame lasts 1/64 s, an exact binary fraction, so many
 * durations and distances come out without rounding. Nodes live through the scene tree and actions
 * through whoever runs them, so a test that reads an action after its end retains it, and tests of
 * destruction look through a WeakPtr.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/CallFuncN.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using engine::Node;
using engine::Vec2;
using engine::WeakPtr;

namespace {

class ActionManagerTest : public ::testing::Test {
protected:
    // The node is added to the scene that is already running, because actions on a node outside it
    // do not advance.
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Attaching at once gives the new node an owner, so the returned pointer stays valid for as
    // long as the parent keeps the child.
    Node* child(Node* parent) {
        Node* n = Node::create();
        parent->addChild(n);
        return n;
    }

    engine::Scene* scene = nullptr;
    Node* node = nullptr;
    testing_support::FrameDriver frames;
};

}  // namespace

TEST_F(ActionManagerTest, DelayThenCallFiresOnTheFrameTheDelayIsReached) {
    int calledOn = 0;
    // The call happens inside the step, before the driver has counted that frame, hence the + 1:
    // in the 23rd frame framesStepped() still says 22.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.35f),
                                             engine::CallFunc::create([&] { calledOn = static_cast<int>(frames.framesStepped()) + 1; }),
                                             nullptr));
    frames.step(40);
    EXPECT_EQ(calledOn, 23);  // 22/64 < 0.35 <= 23/64
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, IntervalProgressFollowsTheSumOfFrameTimes) {
    node->runAction(engine::MoveBy::create(1.0f, Vec2(64, 32)));
    // 16 of 64 frames is a quarter of the second, so the node has gone (64, 32) * 0.25 = (16, 8).
    frames.step(16);
    EXPECT_EQ(node->getPosition(), Vec2(16, 8));
    frames.step(48);
    EXPECT_EQ(node->getPosition(), Vec2(64, 32));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A duration of zero completes on its first step.
    node->runAction(engine::RotateBy::create(0.0f, 30.0f));
    frames.step();
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallThatRemovesItsOwnNodeEndsEverythingOnIt) {
    int after = 0;
    // Watches the node without keeping it alive; a retain here would hide whether the removal
    // really destroys it.
    WeakPtr<Node> weak(node);
    // The delay is reached in frame 7 (6/64 < 0.1 <= 7/64). The last call takes no time and would
    // be due in that same frame, so after stays 0 only if the sequence is cut off in the middle of
    // its step.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                             engine::CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                             engine::CallFunc::create([&] { ++after; }), nullptr));
    // This one has no end of its own, so the removal must stop it too, or it would keep running
    // for a node that is gone.
    node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    frames.step(10);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ActionManagerTest, ACallThatRemovesAnAncestorIsSurvived) {
    Node* parent = child(scene);
    Node* first = child(parent);
    Node* second = child(parent);
    Node* bystander = child(scene);
    WeakPtr<Node> weakParent(parent), weakFirst(first), weakSecond(second);
    int secondCalls = 0;
    // Both delays end in frame 32, and first steps before second because it got its action
    // earlier. Its callback therefore destroys the node whose action is being stepped, the sibling
    // still waiting for its turn, and their parent.
    first->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::CallFunc::create([parent] { parent->removeFromParent(); }),
                                              nullptr));
    second->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                               engine::CallFunc::create([&] { ++secondCalls; }), nullptr));
    // Stepped after the removed nodes, it shows that the frame goes on past them: 40 frames at
    // 64/64 a frame give x = 40, with no frame lost.
    bystander->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    frames.step(40);
    EXPECT_EQ(secondCalls, 0);  // stopped by the cleanup before its turn in the same frame
    EXPECT_TRUE(weakParent.expired());
    EXPECT_TRUE(weakFirst.expired());
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_FLOAT_EQ(bystander->getPositionX(), 40);
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOut) {
    WeakPtr<Node> weak(node);
    // The delay is exactly one frame long and the removal takes no time, so both fit into a single
    // step.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f / 64), engine::RemoveSelf::create(), nullptr));
    frames.step();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ActionManagerTest, StoppingActionsDuringAStepIsSafe) {
    Node* other = child(scene);
    auto* victim = engine::MoveBy::create(1.0f, Vec2(64, 0));
    // Targets step in the order they got their first action: node, then other.
    node->runAction(engine::CallFunc::create([&] {
        // Victim is due later in this very frame; stopped here, it must not get even its first
        // step, which would put other at x = 1.
        other->stopAction(victim);
        // This also stops the action whose callback is running now, so it has to stay usable until
        // the callback returns.
        node->stopAllActions();
        node->runAction(engine::MoveBy::create(1.0f, Vec2(0, 64)));  // starts next frame
    }));
    other->runAction(victim);
    frames.step();
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    frames.step();
    // The second frame is the new move's first step: 64 * 1/64 = 1.
    EXPECT_FLOAT_EQ(node->getPositionY(), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, TagsCountsAndTheRunningQuery) {
    auto* kept = engine::MoveBy::create(0.5f, Vec2(1, 0));
    // The test asks for isDone() after the action has ended and the node has let go of it, so it
    // needs a reference of its own, given back at the end.
    kept->retain();
    kept->setTag(7);
    node->runAction(kept);
    auto* spin = engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f));
    spin->setTag(8);
    node->runAction(spin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(8), spin);
    EXPECT_TRUE(node->isActionRunning(kept));

    node->runAction(kept);  // already running: refused
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    // 32 frames are the full 0.5 s, so kept ends by itself, while the repeating action has to be
    // stopped by its tag.
    frames.step(32);
    EXPECT_FALSE(node->isActionRunning(kept));
    EXPECT_TRUE(kept->isDone());
    node->stopActionByTag(8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    kept->release();
}

TEST_F(ActionManagerTest, ActionsOnANodeOffTheSceneWaitForIt) {
    Node* loose = Node::create();
    // The node has no parent yet, so without this reference the pool would destroy it at the end
    // of the first frame.
    loose->retain();
    loose->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    frames.step(8);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    // The eight frames spent outside the scene are not made up for: x is 8 after these eight, not
    // 16.
    frames.step(8);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 8);
    loose->release();
}

TEST_F(ActionManagerTest, ActionsRunAndStoppedWithinAStepNeverStep) {
    Node* other = child(scene);
    auto* kept = engine::MoveBy::create(1.0f, Vec2(0, 64));
    node->runAction(engine::CallFunc::create([&] {
        // Two actions come and go inside the callback, one stopped by pointer and one by
        // stopAllActions(), before kept is added to the same node. Leftovers of either would show
        // as a change of x or rotation, or in the counts.
        auto* gone = engine::MoveBy::create(1.0f, Vec2(64, 0));
        other->runAction(gone);
        other->stopAction(gone);
        other->runAction(engine::RotateBy::create(1.0f, 90.0f));
        other->stopAllActions();
        other->runAction(kept);
    }));
    frames.step(16);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    EXPECT_FLOAT_EQ(other->getRotation(), 0);
    EXPECT_FLOAT_EQ(other->getPositionY(), 15);  // from the frame after the call
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    // The manager's own total must agree with the node's: the finished call and the stopped
    // actions no longer count.
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, ManyActionsStepAsFewDo) {
    // Large scenes take another path through the step (reading ahead); it must move every node the
    // same, across leg ends and with actions stopped among the others.
    for (int count : {10, 3000}) {
        SCOPED_TRACE(count);
        std::vector<Node*> nodes;
        for (int i = 0; i < count; ++i) {
            Node* n = child(scene);
            // A leg lasts 16 frames at 4 units each. Frame 10 is at x = 40; frame 24 is eight
            // frames into the way back, at 64 - 32 = 32.
            n->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(0.25f, Vec2(64, 0)), engine::MoveBy::create(0.25f, Vec2(-64, 0)), nullptr)));
            if (i % 3 == 0) n->runAction(engine::MoveBy::create(1.0f, Vec2(0, 64)));
            nodes.push_back(n);
        }
        frames.step(10);
        // Stopping every fifth node leaves gaps among the running ones. Nodes such as 15 lose two
        // actions at once, since they are also multiples of three.
        for (int i = 0; i < count; i += 5) nodes[static_cast<size_t>(i)]->stopAllActions();
        frames.step(14);  // 24 frames: 16 out, 8 back
        for (int i = 0; i < count; ++i) {
            const Node* n = nodes[static_cast<size_t>(i)];
            const bool stopped = i % 5 == 0;
            // Node 5 was stopped and has no upward move: (40, 0). Node 15 was stopped with one:
            // (40, 10). Node 3 ran on: (32, 24).
            ASSERT_FLOAT_EQ(n->getPositionX(), stopped ? 40.0f : 32.0f) << i;
            ASSERT_FLOAT_EQ(n->getPositionY(), i % 3 ? 0.0f : (stopped ? 10.0f : 24.0f)) << i;
        }
        // Empties the scene so that the next count starts without the nodes and actions of this
        // one.
        scene->removeAllChildren();
        frames.step();
    }
}
