/*
 * Walks the main menu guide tap by tap and checks where its hole, arrow, text and button stand at
 * each step. Each tap on "next" moves one step on, and the last one stores the done flag and takes
 * the guide off its parent. Whether a notice is ready is set beforehand, because it decides if the
 * second step appears.
 */
#include "shell/MainGuide.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/shell/ShellFixture.h"

namespace {

class MainGuideTest : public ShellFixture {
protected:
    // After this the scene holds the guide. The last tap removes it, so a test that reads the
    // guide afterwards must keep a reference of its own.
    MainGuide* start() {
        runScene(engine::Scene::create());
        MainGuide* guide = MainGuide::create();
        EXPECT_NE(guide, nullptr);
        runningScene()->addChild(guide);
        return guide;
    }
    static void setNoticeReady(bool ready) {
        // Replaces the list with a single notice, then marks that one, at index 0, as ready or
        // not.
        CommonManager::getInstance()->setNoticeList({NoticeInfo()});
        CommonManager::getInstance()->setNoticeReady(0, ready);
    }
    // The hole in the darkening is the clipping node's stencil, so the stencil's position is the
    // spot being pointed out.
    static engine::Vec2 hole(MainGuide* guide) { return guide->getDim()->getStencil()->getPosition(); }
    static std::string text(MainGuide* guide) {
        return dynamic_cast<engine::ui::Text*>(guide->getNodeByName("toast"))->getString();
    }
    void next(MainGuide* guide) { tap(guide->getNodeByName("next")); }
};

}  // namespace

TEST_F(MainGuideTest, FourHolesOverTheTitleBarThenTheWheelWhereverTheScreenIsWide) {
    for (float screen : {2048.0f, 2730.0f}) {
        // The previous width's run ended by storing the flag as true, so it is cleared again for
        // this one.
        store()->setBoolForKey(MainGuide::kDoneKey, false);
        restart(screen);
        setNoticeReady(true);
        // The width beyond 2048, 682 on the wider screen. The two left steps stay put and the two
        // right ones move with the edge: the third hole goes from 1730 to 2412.
        const float r = screen - 2048;
        struct Step {
            engine::Vec2 hole;
            const char* key;
            bool mirrored;
            engine::Vec2 arrow;
            engine::Vec2 text;
            engine::Vec2 next;
        };
        const Step steps[] = {
            {{135, 1391}, "guide_main_1", false, {200, 1210}, {300, 1085}, {530, 800}},
            {{325, 1391}, "guide_main_2", false, {385, 1210}, {480, 1100}, {650, 900}},
            {{1730 + r, 1394}, "guide_main_3", true, {1665 + r, 1210}, {1080 + r, 1100}, {1290 + r, 790}},
            {{1911 + r, 1394}, "guide_main_4", true, {1845 + r, 1215}, {1255 + r, 1135}, {1485 + r, 900}}};
        // Keeps the guide alive past the last tap, so that its parent can still be checked for
        // null.
        const engine::RefPtr<MainGuide> keep(start());
        MainGuide* guide = keep.get();
        CommonManager* common = CommonManager::getInstance();
        for (const Step& step : steps) {
            EXPECT_EQ(hole(guide), step.hole) << step.key << " at " << screen;
            EXPECT_EQ(text(guide), common->getStringByName(step.key));
            auto* arrow = dynamic_cast<engine::ui::ImageView*>(guide->getNodeByName("jiantou"));
            EXPECT_EQ(arrow->isFlippedX(), step.mirrored) << step.key;
            EXPECT_FALSE(arrow->isFlippedY());
            EXPECT_EQ(arrow->getPosition(), step.arrow) << step.key << " at " << screen;
            EXPECT_EQ(guide->getNodeByName("toast")->getPosition(), step.text) << step.key << " at " << screen;
            EXPECT_EQ(guide->getNodeByName("next")->getPosition(), step.next) << step.key << " at " << screen;
            EXPECT_FALSE(guide->getNodeByName("pemra")->isVisible());
            EXPECT_TRUE(guide->getDim()->isVisible() && guide->getDim()->getChildren().at(0)->isVisible());
            next(guide);
        }
        // The last step is stretched over the width rather than shifted: at 2730 the factor is
        // about 1.333, and the hand starts near 2539 instead of 1905.
        const float s = screen / 2048;
        // The wheel: no darkening, the hand swiping at its place spread over the width.
        EXPECT_EQ(text(guide), common->getStringByName("guide_main_5"));
        EXPECT_FALSE(guide->getDim()->getChildren().at(0)->isVisible()) << "the dark layer";
        EXPECT_NEAR(guide->getNodeByName("toast")->getPositionX(), 1405 * s, 0.5);
        EXPECT_NEAR(guide->getNodeByName("next")->getPositionX(), 1550 * s, 0.5);
        engine::Node* hand = guide->getNodeByName("hand");
        EXPECT_TRUE(hand->isVisible());
        EXPECT_NEAR(hand->getPositionX(), 1905 * s, 0.5);
        EXPECT_FLOAT_EQ(hand->getRotation(), -20.0f);
        EXPECT_TRUE(guide->getNodeByName("jiantou2")->isVisible());
        EXPECT_NEAR(guide->getNodeByName("jiantou2")->getPositionX(), 1760 * s, 0.5);
        EXPECT_FALSE(guide->getNodeByName("jiantou")->isVisible());
        // One second into the swipe the hand should be at the other place, 1950 times the factor
        // and 550 high.
        frames.stepSeconds(1.0f);
        EXPECT_NEAR(hand->getPositionX(), 1950 * s, 1.0);
        EXPECT_NEAR(hand->getPositionY(), 550, 1.0);
        EXPECT_FALSE(store()->getBoolForKey(MainGuide::kDoneKey, false));
        next(guide);
        EXPECT_TRUE(store()->getBoolForKey(MainGuide::kDoneKey, false));
        EXPECT_EQ(guide->getParent(), nullptr);
    }
}

TEST_F(MainGuideTest, WithoutANoticeAtTheFirstTapTheNoticeStepIsLeftOut) {
    struct Case {
        bool readyAtStart;
        bool readyBeforeTap;
        int taps;
    };
    // The middle case has the notice become ready after the guide was made but before the first
    // tap. It still gets five steps, so readiness is read at the tap and not at the start.
    for (const Case& c : {Case{false, false, 4}, Case{false, true, 5}, Case{true, true, 5}}) {
        restart();
        setNoticeReady(c.readyAtStart);
        MainGuide* guide = start();
        // The loop reads getParent() after the tap that removes the guide, so it must outlive its
        // parent; release() below balances this.
        guide->retain();
        setNoticeReady(c.readyBeforeTap);
        int taps = 0;
        // The limit of ten ends the loop if the guide never goes away, and the count below then
        // fails.
        while (guide->getParent() && taps < 10) {
            next(guide);
            ++taps;
            if (taps == 1) {
                // With a notice the first tap leads to the second hole at 325; without one it
                // jumps straight to the third at 1730.
                EXPECT_EQ(hole(guide), c.readyBeforeTap ? engine::Vec2(325, 1391) : engine::Vec2(1730, 1394));
            }
        }
        EXPECT_EQ(taps, c.taps) << c.readyAtStart << c.readyBeforeTap;
        guide->release();
    }
}

TEST_F(MainGuideTest, TheGuideTakesEveryTouchBelowIt) {
    runScene(engine::Scene::create());
    countTouchesReachingTheScene();
    runningScene()->addChild(MainGuide::create());
    // A point far below the first hole at (135, 1391), so the touch lands on the darkened part and
    // must stop at the guide.
    touches.tap(engine::Vec2(1024, 300));
    EXPECT_EQ(touchesBelow, 0);
}
