/*
 * Drives the scenario commands that pinch, orbit, check and dump a build viewer, then compares the
 * printed lines with the viewer's own state. The fixture puts the viewer on a running scene, loads
 * its build file from memory and passes touch moves on to it. A scenario goes in as text through
 * the host, whose status is 0 when its lines hold and 1 when a check fails, and the collected
 * output is searched for the expected wording.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "course/CourseBuildAction.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Scene.h"
#include "sim/server/CourseFixture.h"
#include "support/BareHost.h"

namespace {

// A build viewer on the running scene with the fixture course's build file, its touches
// forwarded by an all-at-once listener as the manual forwards them.
class BuildCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        auto* director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        // runWithScene only queues the scene. One turn of the loop with zero time makes it the
        // running scene, which getRunningScene needs below.
        director->mainLoop(0.0f);
        viewer = new CourseBuildAction();
        viewer->init();
        director->getRunningScene()->addChild(viewer);
        // The scene took its own reference in addChild, so giving up the one from new leaves the
        // scene as owner. Released before addChild, the viewer would be destroyed.
        viewer->release();
        const std::string text = sim::CourseFixture::modelInfo(1, 2);
        viewer->enterWithModelBytes(text.data(), text.size());
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        CourseBuildAction* target = viewer;
        listener->onTouchesMoved = [target](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            target->onTouchsMoved(touches, event);
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, viewer);
    }

    // Expected distances are spliced into the scenario text, so they are rounded to two decimals,
    // as the dump prints them.
    static std::string twoPlaces(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
        return text;
    }

    testing_support::BareHost host;
    CourseBuildAction* viewer = nullptr;
};

TEST_F(BuildCommandsTest, PartsCameraAndStageReadBack) {
    ASSERT_EQ(host.run("expect part ctrl moving\n"
                       "expect part ctrl shown\n"
                       "expect part beam hidden\n"
                       "pinch 0 0.1\n"),
              0)
        << host.out.str();
    // The first pinch brings the unclamped eye within the bounds.
    const float far = viewer->getMAXDISTANCEZ();
    EXPECT_FLOAT_EQ(viewer->getDistance(), far);
    // A pinch of 100 brings the eye 2.54 nearer: with the 242.74 in the dump, the far bound is
    // 245.28. The orbit must turn the eye without changing that distance, hence the same check
    // twice.
    ASSERT_EQ(host.run("pinch 100\n"
                       "expect camera distance " + twoPlaces(far - 2.54f) + "\n"
                       "orbit 512 0\n"
                       "expect camera distance " + twoPlaces(far - 2.54f) + "\n"
                       "dump stage\n"),
              0)
        << host.out.str();
    EXPECT_TRUE(host.printed("] build step 1/3: moving ctrl; standing none; part 13010101 \"\" x0; tip \"step 1_en\"\n"));
    EXPECT_TRUE(host.printed("] build eye (0.00, 0.00, 242.74) centre (0.00, 0.00, 0.00) distance 242.74 bounds 7.62.."))
        << host.out.str();
    EXPECT_TRUE(host.printed("camera depth 3 flag 2 fov 5.00 at "));
    EXPECT_TRUE(host.printed("  part \"ctrl\" key 13010101 at "));
    EXPECT_TRUE(host.printed("light direction colour (200, 200, 200) towards "));
    // The ambient light went dark with the models at the first step.
    EXPECT_FALSE(host.printed("light ambient"));

    struct Case {
        const char* check;
        const char* failure;
    };
    // The part states are those left by the first scenario. A moving part passes "shown" as well
    // as "moving", so "ctrl" fails only when expected hidden.
    for (const Case& c : {Case{"expect part beam shown\n", "part \"beam\" is hidden, expected shown"},
                          Case{"expect part ctrl hidden\n", "part \"ctrl\" is moving, expected hidden"},
                          Case{"expect part nobody shown\n", "no part model named \"nobody\""},
                          Case{"expect camera distance 1\n", "from the centre, expected 1"}}) {
        EXPECT_EQ(host.run(c.check), 1) << c.check;
        EXPECT_TRUE(host.printed(c.failure)) << c.failure;
    }
}

}  // namespace
