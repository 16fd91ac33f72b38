/*
 * Checks a layer that lets one finger at a time through to what lies beneath it. Scripted touches
 * are sent to a scene holding a recorder with the clip layer added after it, and the recorder's
 * list is compared with the events that should get past.
 */
#include <string>
#include <vector>

#include "tests/src/ui/TouchRecorder.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/ClipLayer.h"

namespace {

using ClipLayerTest = UiFixture;

TEST_F(ClipLayerTest, OnlyTheOldestFingerReachesWhatLiesBelow) {
    struct Step {
        char what;  // d down, m move, u up, c cancel
        int id;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> below;
    };
    // In the third case finger 1 goes down while finger 0 is held, so its begin is kept from the
    // recorder. When finger 0 lifts, finger 1 becomes the oldest, but the recorder never saw it
    // begin and so gets neither its move nor its end. The list stops at "ended 0".
    const Case cases[] = {
        {"one finger", {{'d', 0}, {'m', 0}, {'u', 0}}, {"began 0", "moved 0", "ended 0"}},
        {"second finger while the first is down",
         {{'d', 0}, {'d', 1}, {'m', 1}, {'m', 0}, {'u', 1}, {'m', 0}, {'u', 0}},
         {"began 0", "moved 0", "moved 0", "ended 0"}},
        {"first lifted: the second takes over, its begin stays hidden",
         {{'d', 0}, {'d', 1}, {'m', 1}, {'u', 0}, {'m', 1}, {'u', 1}},
         {"began 0", "ended 0"}},
        {"cancel counts as an end", {{'d', 0}, {'c', 0}, {'d', 1}, {'u', 1}}, {"began 0", "cancelled 0", "began 1", "ended 1"}},
        {"three fingers", {{'d', 0}, {'d', 1}, {'d', 2}, {'u', 1}, {'u', 0}, {'m', 2}, {'u', 2}}, {"began 0", "ended 0"}},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        auto* below = TouchRecorder::create();
        scene->addChild(below);
        auto* clip = ClipLayer::create();
        ASSERT_NE(clip, nullptr);
        // Added after the recorder at the same order, so the clip layer is in front and meets each
        // touch first.
        scene->addChild(clip);
        for (const Step& s : c.steps) {
            const engine::Vec2 at(500.0f + 10 * s.id, 600);
            switch (s.what) {
                case 'd': touches.down(s.id, at); break;
                case 'm': touches.move(s.id, at + engine::Vec2(5, 5)); break;
                case 'u': touches.up(s.id, at); break;
                case 'c': touches.cancel(s.id); break;
            }
        }
        EXPECT_EQ(below->seen, c.below) << c.name;
        // Every script lifts or cancels all its fingers. A finger left in the count would block
        // the touches that follow.
        EXPECT_EQ(clip->getActiveTouchCount(), 0u) << c.name;
    }
}

TEST_F(ClipLayerTest, AfterTheFirstFingerTheNextTouchPassesAgain) {
    auto* below = TouchRecorder::create();
    scene->addChild(below);
    scene->addChild(ClipLayer::create());
    touches.tap(engine::Vec2(100, 100), 0);
    touches.tap(engine::Vec2(100, 100), 0);
    EXPECT_EQ(below->seen, (std::vector<std::string>{"began 0", "ended 0", "began 0", "ended 0"}));
}

}  // namespace
