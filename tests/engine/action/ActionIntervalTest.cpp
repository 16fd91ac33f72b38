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
        node = Node::create();
        scene->addChild(node);
    }
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
    testing_support::FrameDriver frames;
};

struct Case {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<FiniteTimeAction*()> make;
    int frames;  // at 1/64
    std::function<void(Node*)> check;
};

}  // namespace

TEST_F(ActionIntervalTest, EachActionReachesItsStateOnTime) {
    auto none = [](Node*) {};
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
             EXPECT_FLOAT_EQ(n->getPositionX(), 48.0f);
             EXPECT_FLOAT_EQ(n->getRotation(), 90.0f);
         }},
        {"Sequence carries time into the next action", none,
         [] {
             return engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(10, 0)), engine::MoveBy::create(0.5f, Vec2(0, 16)));
         },
         40, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 4)); }},
        {"Repeat", none, [] { return engine::Repeat::create(engine::MoveBy::create(0.25f, Vec2(4, 0)), 3); }, 40,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 10.0f); }},
        {"Reversed sequence", none,
         [] {
             auto* there = engine::Sequence::create(engine::MoveBy::create(0.25f, Vec2(8, 0)), engine::RotateBy::create(0.25f, 30));
             return engine::Sequence::create(there, there->reverse());
         },
         64, [](Node* n) {
             EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f);
             EXPECT_FLOAT_EQ(n->getRotation(), 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        node->setPosition(0, 0);
        node->setScale(1.0f);
        node->setRotation3D(engine::Vec3());
        node->setOpacity(255);
        node->setColor(engine::Color3B::WHITE);
        node->setVisible(true);
        c.prepare(node);
        node->runAction(c.make());
        frames.step(c.frames);
        c.check(node);
    }
}

TEST_F(ActionIntervalTest, ConcurrentRelativeActionsAddUp) {
    node->runAction(engine::MoveBy::create(1.0f, Vec2(64, 0)));
    node->runAction(engine::MoveBy::create(0.5f, Vec2(0, 32)));
    node->runAction(engine::RotateBy::create(1.0f, 360.0f));
    node->runAction(engine::RotateBy::create(1.0f, 360.0f));
    frames.step(64);
    EXPECT_EQ(node->getPosition(), Vec2(64, 32));
    EXPECT_FLOAT_EQ(node->getRotation(), 720.0f);
}

TEST_F(ActionIntervalTest, RepeatForeverRestartsWithTheLeftOverTime) {
    int calls = 0;
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.13f), engine::RotateBy::create(0.0f, 30.0f), engine::CallFunc::create([&] { ++calls; }))));
    frames.step(64);  // 1 s holds 7 rounds of 0.13 s
    EXPECT_EQ(calls, 7);
    EXPECT_FLOAT_EQ(node->getRotation(), 210.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionIntervalTest, ClonesRunIndependently) {
    auto* move = engine::MoveBy::create(0.5f, Vec2(32, 0));
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    other->runAction(move->clone());
    frames.step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    EXPECT_FLOAT_EQ(other->getPositionX(), 16);
}
