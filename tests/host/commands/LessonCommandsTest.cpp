/*
 * Opens timeline lessons by command and checks what starts, when it starts, and which pictures
 * appear. Time passes only through the wait commands, so a scenario fixes the exact moment of each
 * pause, resume and dump. The last test goes through openings and controls that load nothing or
 * are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "support/BareHost.h"

namespace {

class LessonCommandsTest : public ::testing::Test {
protected:
    // If the host did not come up, the assertion ends the set-up here and the test body is not
    // run.
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
    }

    int run(const std::string& text) { return host.run(text); }
    bool printed(const std::string& text) const { return host.printed(text); }

    testing_support::BareHost host;
};

// The stage's clock starts at 125 x 0.04 = 5 s. Half a second of waiting brings it to 5.50, where
// the pause holds it, and the 2.2 s after the resume bring it to 7.70.
TEST_F(LessonCommandsTest, TheTimelineRunsFromItsStageAndHoldsWhilePaused) {
    ASSERT_EQ(run("lesson timeline res/scenarios/timeline/demo.plist 1\n"
                  "wait 0.5\n"
                  "timeline pause\n"
                  "wait 3\n"
                  "dump timeline\n"
                  "timeline resume\n"
                  "wait 2.2\n"
                  "dump timeline\n"),
              0)
        << host.out.str();
    // Stage 1 starts at frame 125 of 25 a second: its clock starts at 5 s, its sounds are found in
    // the description's folder.
    EXPECT_TRUE(printed("timeline res/scenarios/timeline/demo.plist stage 1: 1 nodes, 5 actions waiting"));
    EXPECT_TRUE(printed("] timeline 5.20 s: 1 node in; started \"shine\" on star\n"));
    EXPECT_TRUE(printed("/res/scenarios/timeline/bell.wav (loop)\n"));
    // Three seconds paused move nothing on: the stretch due at 7.6 s starts 2.6 s after the resume.
    EXPECT_TRUE(printed("timeline paused at 5.50 s\n"));
    EXPECT_TRUE(printed("run time 5.50 s, all time 250.00 s, 0.04 s a frame, stage from frame 125, paused\n"));
    // The bracket holds the host's clock, which runs on through the pause: 0.5 + 3 + 2.1 = 5.6 s.
    // The timeline's own clock leaves out the three seconds and starts from 5, giving 7.6.
    EXPECT_TRUE(printed("[    5.600] timeline 7.60 s: started \"stretch\" on star\n")) << host.out.str();
    EXPECT_TRUE(printed("run time 7.70 s, all time 250.00 s, 0.04 s a frame, stage from frame 125\n"));
}

TEST_F(LessonCommandsTest, StageZeroBringsUpEveryNodeKindWithItsPicture) {
    ASSERT_EQ(run("lesson timeline res/scenarios/timeline/demo.plist 0\n"
                  "wait 1.1\n"
                  "expect picture hostTimeline/cone png/cone.png\n"
                  "expect picture hostTimeline/scoop png/scoop.png\n"
                  "dump timeline\n"),
              0)
        << host.out.str();
    // The colour layer, two pictures and two buttons, each on its own z; the cone moving since 1 s.
    for (const char* line : {"\"sky\" z 0 ", "\"cone\" z 2 ", "\"scoop\" z 3 ", "\"lily\" z 4 ", "\"pause\" z 5 "}) {
        EXPECT_TRUE(printed(line)) << line;
    }
    // The time printed is that of the frame in which the action starts, so it reads 1.02 although
    // the action is due at 1 s.
    EXPECT_TRUE(printed("] timeline 1.02 s: 1 node in; started \"slide in\" on cone\n"));
}

TEST_F(LessonCommandsTest, OpenAndControlRefusals) {
    struct Case {
        const char* scenario;
        int status;
        const char* line;
    };
    // A description that cannot be read fails the command. A stage that is not there, or a file
    // that yields no stage, still returns 0 and reports that nothing was loaded.
    const Case cases[] = {
        {"lesson timeline res/scenarios/timeline/none.plist 0\n", 1, "lesson timeline: res/scenarios/timeline/none.plist "
                                                                     "cannot be read"},
        {"lesson timeline res/scenarios/timeline/demo.plist 2\n", 0, "demo.plist stage 2: nothing loaded"},
        {"lesson timeline res/scenarios/timeline/make_timeline_files.py 0\n", 0, "stage 0: nothing loaded"},
        {"timeline pause\n", 1, "timeline: no timeline open"},
        {"dump timeline\n", 0, "(no timeline open)"},
    };
    for (const Case& c : cases) {
        // Each case gets its own host, so a timeline opened by one case cannot satisfy the "no
        // timeline open" wording of a later one.
        testing_support::BareHost fresh;
        ASSERT_TRUE(fresh.ok());
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        EXPECT_EQ(fresh.run(c.scenario), c.status) << c.scenario;
        EXPECT_TRUE(fresh.printed(c.line)) << c.scenario << fresh.out.str();
    }
}

}  // namespace
