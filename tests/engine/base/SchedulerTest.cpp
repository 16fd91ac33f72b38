/*
 * Steps the director's scheduler by hand and checks when callbacks run and what time they are
 * given. Timers are identified by key and target, while per-frame callbacks belong to a target and
 * have a priority. Each test schedules on the shared scheduler, advances it through the frame
 * driver and compares the recorded calls. Further tests change the schedule from inside callbacks,
 * pause or destroy targets, and tie schedules to nodes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using engine::Scheduler;

namespace {

// A power of two is exact in binary floating point, so sums of frames carry no rounding error and
// due frames can be stated exactly.
constexpr float kDt = 1.0f / 64.0f;

struct Target : engine::Ref {};

struct Call {
    uint64_t frame;
    float dt;
};

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    testing_support::FrameDriver frames;
    Target target;
    std::vector<Call> calls;

    Scheduler::Callback recorder() {
        // The driver's count still excludes the frame in progress while callbacks run, so one is
        // added to number frames from 1.
        return [this](float dt) { calls.push_back({frames.framesStepped() + 1, dt}); };
    }
};

}  // namespace

TEST_F(SchedulerTest, IntervalCarriesTheRemainderAndPassesTheTimeSinceTheLastCall) {
    scheduler->schedule(recorder(), &target, 0.1f, false, "tick");
    frames.step(40);
    // 0.1 s at 1/64: due after 6.4 frames on average.
    std::vector<uint64_t> expectedFrames = {7, 13, 20, 26, 32, 39};
    // Calls fall on the first frame at or after each multiple of 6.4: 6.4 gives 7, 12.8 gives 13,
    // 19.2 gives 20. Counting from the late call instead would give a steady 7 frames.
    std::vector<float> expectedDts = {7 * kDt, 6 * kDt, 7 * kDt, 6 * kDt, 6 * kDt, 7 * kDt};
    ASSERT_EQ(calls.size(), expectedFrames.size());
    float sum = 0.0f;
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].frame, expectedFrames[i]) << "call " << i;
        EXPECT_FLOAT_EQ(calls[i].dt, expectedDts[i]) << "call " << i;
        sum += calls[i].dt;
    }
    // Frame 40 adds time but no call, so the sum ends at frame 39.
    EXPECT_FLOAT_EQ(sum, 39 * kDt);
}

TEST_F(SchedulerTest, OnceAfterADelayAndRepeatsAfterADelay) {
    // Zero repeats means a single call. The delay of 0.35 s is 22.4 frames, so it comes on frame
    // 23 and reports the whole wait, after which the timer removes itself.
    scheduler->schedule(recorder(), &target, 0.0f, 0, 0.35f, false, "once");
    frames.step(100);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, 23u);
    EXPECT_FLOAT_EQ(calls[0].dt, 23 * kDt);
    EXPECT_FALSE(scheduler->isScheduled("once", &target));

    calls.clear();
    uint64_t start = frames.framesStepped();
    // The repeat count excludes the first call, so 2 gives three: at 0.5 s (32 frames), then every
    // 0.25 s (16 frames).
    scheduler->schedule(recorder(), &target, 0.25f, 2, 0.5f, false, "thrice");
    frames.step(200);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].frame - start, 32u);
    EXPECT_EQ(calls[1].frame - start, 48u);
    EXPECT_EQ(calls[2].frame - start, 64u);
}

TEST_F(SchedulerTest, ALongFrameGivesOneCallWithTheWholeTime) {
    scheduler->schedule(recorder(), &target, 0.1f, false, "tick");
    // Ten intervals fit into this frame, yet missed calls are merged into one rather than caught
    // up.
    frames.step(1, 1.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].dt, 1.0f);
}

TEST_F(SchedulerTest, PerFrameCallbacksRunByPriorityAfterTimers) {
    std::vector<std::string> order;
    Target a, b, c;
    scheduler->schedulePerFrame([&](float) { order.push_back("b+5"); }, &b, 5, false);
    scheduler->schedulePerFrame([&](float) { order.push_back("a-1"); }, &a, -1, false);
    scheduler->schedulePerFrame([&](float dt) {
        EXPECT_FLOAT_EQ(dt, kDt);
        order.push_back("c+5");
    }, &c, 5, false);
    // Scheduled last but run first, since timers precede per-frame callbacks. Among those, lower
    // priorities go first and equal ones keep the order in which they were added.
    scheduler->schedule([&](float) { order.push_back("timer"); }, &a, 0.0f, false, "t");
    frames.step();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "a-1", "b+5", "c+5"}));
}

TEST_F(SchedulerTest, ChangesDuringAStepAreSafe) {
    Target other;
    int selfCalls = 0, otherCalls = 0, lateCalls = 0;
    scheduler->schedule([&](float) {
        ++selfCalls;
        scheduler->unschedule("self", &target);       // itself, while running
        scheduler->unscheduleAllForTarget(&other);    // one later in this frame
        scheduler->schedule([&](float) { ++lateCalls; }, &target, 0.0f, false, "late");
    }, &target, 0.0f, false, "self");
    // Added after "self", so its turn would come later in the same frame, by which time it has
    // been unscheduled.
    scheduler->schedule([&](float) { ++otherCalls; }, &other, 0.0f, false, "other");
    frames.step();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(lateCalls, 0);  // starts on the next frame
    frames.step();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesItEvenFromItsOwnCallback) {
    int calls = 0;
    // A named std::function lets the callback pass itself on again. The replacement waits for the
    // next frame, giving one call per frame and never a second timer.
    std::function<void(float)> tick = [&](float) {
        ++calls;
        scheduler->schedule(tick, &target, 0.0f, false, "tick");
    };
    scheduler->schedule(tick, &target, 0.0f, false, "tick");
    frames.step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(scheduler->timerCount(), 1u);
}

TEST_F(SchedulerTest, APausedTargetNeitherRunsNorAccumulates) {
    scheduler->schedule(recorder(), &target, 0.5f, false, "half");
    // Half the interval passes before the pause: 16 of 32 frames. The 100 paused frames count for
    // nothing, so exactly 16 more are needed and the reported time is 0.5 s, not the time since
    // scheduling.
    frames.step(16);
    scheduler->pauseTarget(&target);
    frames.step(100);
    EXPECT_TRUE(calls.empty());
    scheduler->resumeTarget(&target);
    frames.step(15);
    EXPECT_TRUE(calls.empty());
    frames.step(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].dt, 0.5f);
}

TEST_F(SchedulerTest, ATargetThatDiesWithoutUnschedulingIsDropped) {
    auto* doomed = new Target();
    // Hides the fixture's vector of the same name; here only the number of calls matters.
    int calls = 0;
    scheduler->schedule([&](float) { ++calls; }, doomed, 0.0f, false, "x");
    scheduler->schedulePerFrame([&](float) { ++calls; }, doomed, 0, false);
    frames.step();
    EXPECT_EQ(calls, 2);
    // This drops the only reference: the scheduler doesn't keep its targets alive, so it must
    // notice the death itself.
    doomed->release();
    frames.step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scheduler->timerCount(), 0u);
    // A new object at the same address must not inherit anything.
    auto* next = new Target();
    EXPECT_FALSE(scheduler->isScheduled("x", next));
    next->release();
}

TEST_F(SchedulerTest, NodeSchedulesWaitForTheRunningSceneAndStopWithCleanup) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* node = engine::Node::create();
    node->retain();  // off the scene it would go with the frame's pool
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "n");
    frames.step(2);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    frames.step(2);
    EXPECT_EQ(calls, 2);
    // Without cleanup the schedule is kept but idle, and it resumes once the node is back in the
    // running scene. The plain removeFromParent below cleans up and drops it.
    node->removeFromParentAndCleanup(false);
    frames.step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(node->isScheduled("n"));
    scene->addChild(node);
    frames.step(1);
    EXPECT_EQ(calls, 3);
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("n"));
    // Balances the retain above.
    node->release();
}

namespace {

// A service that is not a node, stepped every frame for the life of the process.
struct Queue : engine::Ref {
    void update(float dt) {
        ++frames;
        elapsed += dt;
    }
    int frames = 0;
    float elapsed = 0.0f;
};

}  // namespace

TEST_F(SchedulerTest, PlainObjectsGetTheirUpdateEveryFrame) {
    Queue queue;
    scheduler->scheduleUpdate(&queue, 0, false);
    EXPECT_TRUE(scheduler->isUpdateScheduled(&queue));
    frames.step(129);
    EXPECT_EQ(queue.frames, 129);
    // 129 / 64 = 2.015625 is exact, so the many small additions lose nothing.
    EXPECT_FLOAT_EQ(queue.elapsed, 129 * kDt);
    scheduler->unscheduleUpdate(&queue);
    frames.step();
    EXPECT_EQ(queue.frames, 129);
}

TEST_F(SchedulerTest, UnscheduleAllKeepsTheActionStep) {
    Target a, b;
    int calls = 0;
    scheduler->schedule([&](float) { ++calls; }, &a, 0.0f, false, "one");
    scheduler->schedule([&](float) { ++calls; }, &b, 0.5f, false, "two");
    scheduler->schedulePerFrame([&](float) { ++calls; }, &b, 0, false);
    scheduler->unscheduleAll();
    // One second would be long enough for the 0.5 s timer to fire twice had it survived.
    frames.step(64);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scheduler->timerCount(), 0u);
    // The action manager's own update is also on this scheduler; losing it would stop all actions.
    EXPECT_TRUE(scheduler->isUpdateScheduled(engine::Director::getInstance()->getActionManager()));
}
