/*
 * Runs the video and animation pages through the complete host app, from opening by command to
 * closing, and reads their state from printed lines. The fixture first has to bring the app to a
 * point where course 1 is downloaded, because the pages refuse a course that is not. Each run gets
 * a new scenario runner on the same app, so pages, settings and output carry over from one run to
 * the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/HostApp.h"
#include "host/ScenarioRunner.h"

namespace {

// The video and animation pages through the host, on course 1 downloaded from the local server.
class LessonPageCommandsTest : public ::testing::Test {
protected:
    // The course menu must be open and offer the tile before the download can be asked for, so the
    // script waits on both states by "until" with a time limit instead of a fixed delay.
    void SetUp() override {
        app = std::make_unique<host::HostApp>(host::HostApp::defaultOptions(), out);
        ASSERT_TRUE(app->setUp());
        ASSERT_EQ(run("store courseGuide true\n"
                      "server catalogue 4\n"
                      "wait 3.5\n"
                      "app courseMenu\n"
                      "until 5 tile 1 offered\n"
                      "course tile 1 down\n"
                      "until 10 tile 1 downloaded\n"),
                  0)
            << out.str();
    }
    int run(const std::string& text) { return host::ScenarioRunner(*app).runText(text); }
    // Searches everything printed since the set-up, so a match proves that a line appeared, not
    // when or in which order.
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    // Declared before the app, which is given this stream to write to, so that the stream is
    // destroyed after it.
    std::ostringstream out;
    std::unique_ptr<host::HostApp> app;
};

}  // namespace

// The length is set to 2 s, so the wait of 2.5 s runs past the end and the position stops at 2.00.
// While hidden, the next control does nothing and the page stays; the second opening leaves it
// shown, and the same command then closes the page.
TEST_F(LessonPageCommandsTest, TheCoursesVideoPlaysOutWithNextHiddenThenNextAsksForTheManual) {
    ASSERT_EQ(run("set video-duration 2\n"
                  "lesson video 1 hide-next\n"
                  "frames 2\n"
                  "expect video playing\n"
                  "video next\n"
                  "wait 2.5\n"
                  "expect video completed\n"
                  "dump video\n"
                  "video close\n"
                  "expect video closed\n"
                  "lesson video 1\n"
                  "video next\n"
                  "expect video closed\n"
                  "expect node @CourseManual\n"),
              0)
        << out.str();
    EXPECT_TRUE(printed("video \"01 小车\" opened: ")) << out.str();
    EXPECT_TRUE(printed("/course/base/1/course_mv.mp4, next hidden\n"));
    EXPECT_TRUE(printed("video next: the control is hidden\n"));
    EXPECT_TRUE(printed("video completed at 2.00 s of 2.00 s\n"));
    EXPECT_TRUE(printed("video closed\n"));
    EXPECT_TRUE(printed("course 1, title \"01 小车\"\n"));
    EXPECT_TRUE(printed("player at (1024.0, 768.0), 3500.0 x 1536.0\n"));
    // Next shown: it asks the course screens for the manual, which takes the page's place.
    EXPECT_TRUE(printed("next shown\n"));
    EXPECT_TRUE(printed("screen CourseManual opened")) << out.str();
}

// The first tap on play pauses and the second resumes from the same place, which is why 5.6 is
// expected in both lines. The texts stop after one decimal, leaving the hundredths open. The tap
// on scale closes the page, so the second dump finds none.
TEST_F(LessonPageCommandsTest, TheAnimationPausesPastItsLengthAndResumes) {
    ASSERT_EQ(run("lesson anima 1\n"
                  "wait 5.5\n"
                  "touch down 1024 768\n"
                  "touch up 1024 768\n"
                  "wait 1.1\n"
                  "tap @CourseAnima/play\n"
                  "wait 1\n"
                  "dump anima\n"
                  "tap @CourseAnima/play\n"
                  "wait 1\n"
                  "tap @CourseAnima/scale\n"
                  "wait 0.6\n"
                  "dump anima\n"
                  "dump paths\n"),
              0)
        << out.str();
    EXPECT_TRUE(printed("anima course 1 \"小车\" opened, paused\n")) << out.str();
    EXPECT_TRUE(printed("anima playing at 0.00 s of 0.00 s\n"));
    EXPECT_TRUE(printed("anima bars hidden\n"));
    EXPECT_TRUE(printed("anima bars shown\n"));
    EXPECT_TRUE(printed("anima paused at 5.6"));
    EXPECT_TRUE(printed("jindu 1 of 50\n"));
    EXPECT_TRUE(printed("anima playing at 5.6"));
    EXPECT_TRUE(printed("anima closed\n"));
    EXPECT_TRUE(printed("(no animation open)\n"));
    EXPECT_TRUE(printed("search paths: <writable>/course/base/1/ res course/base <writable>/\n"));
}

// Only course 1 was downloaded in the set-up, so courses 2 and 3 are refused, and no page has been
// opened for the video commands to act on.
TEST_F(LessonPageCommandsTest, RefusedWithoutTheCourseOrThePage) {
    const struct {
        const char* scenario;
        const char* line;
    } cases[] = {
        {"lesson video 2\n", "lesson video: course 2 is not downloaded"},
        {"lesson anima 3\n", "lesson anima: course 3 is not downloaded"},
        {"video close\n", "video: no video open"},
        {"expect video playing\n", "the video is closed, expected playing"},
        {"set video-duration soon\n", "set video-duration: expects a number of 0 or more"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.scenario), 1) << c.scenario;
        EXPECT_TRUE(printed(c.line)) << c.line << "\n" << out.str();
    }
    // A dump without a page is not a failure: it reports the absence and returns 0, unlike the
    // commands and checks above.
    EXPECT_EQ(run("dump video\ndump anima\n"), 0);
    EXPECT_TRUE(printed("(no video open)\n"));
}
