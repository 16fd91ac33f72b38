/*
 * Checks the easing curves as plain functions first, then as wrappers around moving actions. An
 * ease bends the progress it passes to its inner action, so values above 1 carry a node beyond its
 * target for a while, but the end must still land on it.
 */
#include <gtest/gtest.h>

#include "engine/action/EaseAction.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveBy.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using Curve = engine::EaseAction::Curve;

TEST(EaseAction, CurvesKeepTheirEndsAndShapes) {
    // The parameter is the exponent for the RATE curves and the period for the ELASTIC ones.
    struct Case {
        Curve curve;
        float parameter;
        float at;
        float expected;
    };
    // The IN and OUT shapes mirror each other, OUT(t) = 1 - IN(1 - t), so BACK gives -0.0876975
    // and 1.0876975 at one half. RATE_IN is 0.5^2 = 0.25, RATE_OUT is 0.25^(1/2) = 0.5.
    const Case cases[] = {
        {Curve::SINE_IN, 0, 0.5f, 1.0f - 0.70710678f},
        {Curve::SINE_OUT, 0, 0.5f, 0.70710678f},
        {Curve::SINE_IN_OUT, 0, 0.5f, 0.5f},
        {Curve::BACK_IN, 0, 0.5f, -0.0876975f},
        {Curve::BACK_OUT, 0, 0.5f, 1.0876975f},
        {Curve::BACK_IN_OUT, 0, 0.5f, 0.5f},
        {Curve::ELASTIC_OUT, 0.3f, 0.5f, 1.015625f},  // 1 + 2^-5 sin((0.5 - 0.075) 2pi / 0.3)
        {Curve::ELASTIC_IN, 0.3f, 0.5f, -0.015625f},
        {Curve::BOUNCE_OUT, 0, 0.5f, 0.765625f},
        {Curve::BOUNCE_IN, 0, 0.5f, 0.234375f},
        {Curve::BOUNCE_IN_OUT, 0, 0.5f, 0.5f},
        {Curve::RATE_IN, 2.0f, 0.5f, 0.25f},
        {Curve::RATE_OUT, 2.0f, 0.25f, 0.5f},
        {Curve::RATE_IN_OUT, 2.0f, 0.25f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        // Both ends must be exact, or the inner action would jump at its start or stop beside its
        // target.
        EXPECT_FLOAT_EQ(engine::EaseAction::apply(c.curve, 0.0f, c.parameter), 0.0f);
        EXPECT_FLOAT_EQ(engine::EaseAction::apply(c.curve, 1.0f, c.parameter), 1.0f);
        EXPECT_NEAR(engine::EaseAction::apply(c.curve, c.at, c.parameter), c.expected, 1e-4f);
    }
}

TEST(EaseAction, DrivesTheInnerActionAndEndsOnItsTarget) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* node = engine::Node::create();
    scene->addChild(node);
    testing_support::FrameDriver frames;
    node->runAction(engine::EaseAction::backOut(engine::MoveBy::create(0.5f, engine::Vec2(100, 0))));
    // 16 frames are half of 0.5 s, where the curve gives 1.0876975, times 100 units.
    frames.step(16);
    EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3f);  // overshoots half way
    frames.step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);

    // The picked-up bounce: a hop in place under a bounce-out ease lands where it began.
    node->runAction(engine::EaseAction::bounceOut(engine::JumpBy::create(0.06f, engine::Vec2(), 15.0f, 1)));
    // 0.06 s are 3.84 frames, so the fourth frame passes the end; progress must stop at 1 there
    // for the hop to close.
    frames.step(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
