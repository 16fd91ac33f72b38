/*
 * Sends a node along cubic Bezier paths and checks points on the way: the middle, the end, the
 * reversed path and the sum with another move. Curve points are offsets from where the node stands
 * when the action starts, so the fixture puts it away from the origin, and a mix-up of offsets
 * with positions would show.
 */
#include "engine/action/BezierBy.h"

#include <gtest/gtest.h>

#include "engine/action/MoveBy.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using engine::BezierBy;
using engine::Vec2;

namespace {

class BezierByTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = engine::Node::create();
        node->setPosition(-30, 50);
        scene->addChild(node);
    }
    // The tolerance absorbs float rounding in the cubic; the text names the moment in a failure
    // message.
    void expectAt(const Vec2& expected, const char* when) {
        EXPECT_NEAR(node->getPosition().x, expected.x, 1e-3) << when;
        EXPECT_NEAR(node->getPosition().y, expected.y, 1e-3) << when;
    }
    engine::Node* node = nullptr;
    testing_support::FrameDriver frames;  // 1/64 s
    // A path whose middle is not on the line from start to end: (1/8)(3 c1 + 3 c2 + end) = (30, 37.5).
    const BezierBy::Curve curve{{0, 100}, {80, 0}, {0, 0}};
};

}  // namespace

TEST_F(BezierByTest, FollowsTheCurveFromWhereTheNodeStands) {
    node->runAction(BezierBy::create(1.0f, curve));
    frames.step(32);
    expectAt(Vec2(-30 + 30, 50 + 37.5f), "half way");
    frames.step(32);
    expectAt(Vec2(-30, 50), "end: the end offset is 0, so the path closes");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(BezierByTest, ReverseRunsThePathBackwardsAndCloneRepeatsIt) {
    const BezierBy::Curve open{{0, 100}, {80, 0}, {200, -40}};
    // Only a clone and a reverse of this action are run, so no node holds it; the RefPtr keeps it
    // over the frames between the two.
    const engine::RefPtr<BezierBy> forward(BezierBy::create(1.0f, open));
    node->runAction(forward->clone());
    frames.step(16);
    const Vec2 quarter = node->getPosition();
    frames.step(48);
    // The end offset added to the start: (-30 + 200, 50 - 40) = (170, 10).
    expectAt(Vec2(170, 10), "clone's end");

    node->runAction(forward->reverse());
    // The reverse starts where the clone stopped. Three quarters of the way back is one quarter of
    // the way out, so the point saved earlier must come up again.
    frames.step(48);
    expectAt(quarter, "the reverse passes the forward quarter at its three quarters");
    frames.step(16);
    expectAt(Vec2(-30, 50), "back at the start");
}

// Each action must add its own change to the current position. Setting start plus offset instead
// would wipe out the other's part: half way, x holds 30 from the curve and 32 from the move.
TEST_F(BezierByTest, AddsUpWithAConcurrentMove) {
    node->runAction(BezierBy::create(1.0f, curve));
    node->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    frames.step(32);
    expectAt(Vec2(-30 + 30 + 32, 87.5f), "half way, both moves");
    frames.step(32);
    expectAt(Vec2(34, 50), "end");
}
