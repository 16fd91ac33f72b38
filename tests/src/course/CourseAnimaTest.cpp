/*
 * Takes an animation page through its life: created shrunk and paused, grown by scaleMax(),
 * playing, and left at its end, by "next" or by "scale". The waits are set around the page's own
 * delays: 0.5 s to grow, 1 s until it plays, and 2 s more until the bars slide away. playing()
 * brings a page to that last state. A test that then needs a button touches the screen and waits 1
 * s, because until then a tap only brings the bars back. The fixture's manual opener records what
 * the page asks for and decides whether a manual comes.
 */
#include "course/CourseAnima.h"

#include "CourseScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// The opener reads manualComes at each call, so a test can change the answer between two pages.
class CourseAnimaTest : public CourseScreenFixture {
protected:
    void SetUp() override {
        CourseScreenFixture::SetUp();
        // The mark for view-only is added just when it is asked for, so a plain "5 Car" in a test
        // also shows that the manual was opened without it.
        CourseScreens::getInstance()->setManualOpener([this](int id, const CourseInfoMap& info, bool viewOnly) {
            manuals.push_back(std::to_string(id) + " " + info.text("name") + (viewOnly ? " view-only" : ""));
            manual = manualComes ? engine::Node::create() : nullptr;
            return manual;
        });
    }
    // Returns null, with the scene untouched, when the page cannot be created. The page has to
    // outlive its time on the scene, since onScene() asks it for its parent after it has left.
    CourseAnima* open(int id = 5) {
        CourseInfoMap info;
        info.set("name", engine::Value("Car"));
        CourseAnima* page = keep(CourseAnima::create(id, info));
        if (page) scene->addChild(page);
        return page;
    }
    // Open, grown and playing, the bars gone.
    CourseAnima* playing() {
        CourseAnima* page = open();
        page->scaleMax();
        // 1 s until the page plays, 2 s in which the bars stay, and 0.3 s for a slide of about
        // 0.27 s.
        frames.stepSeconds(1.0f + 2.0f + 0.3f);
        return page;
    }
    static engine::Node* node(CourseAnima* page, const char* name) { return page->getNodeByName(name); }
    static engine::ui::Slider* slider(CourseAnima* page) {
        return dynamic_cast<engine::ui::Slider*>(page->getNodeByName("jindu"));
    }
    // Top y, bottom y, next x.
    static std::vector<float> bars(CourseAnima* page) {
        // The order is that of kShown and kHidden, so the three moving parts are compared in one
        // go.
        return {node(page, "top")->getPositionY(), node(page, "bottom")->getPositionY(), node(page, "next")->getPositionX()};
    }
    bool onScene(CourseAnima* page) const { return page && page->getParent() == scene; }

    std::vector<std::string> manuals;
    engine::Node* manual = nullptr;
    bool manualComes = true;
};

// Hidden, the top bar is 150 higher (1386 + 150 = 1536), the bottom bar 150 lower, and "next" is
// 2089 - 2007 = 82 further right.
const std::vector<float> kShown = {1386, 0, 2007};
const std::vector<float> kHidden = {1536, -150, 2089};

}  // namespace

TEST_F(CourseAnimaTest, OpensShrunkHiddenAndPausedWithItsTitle) {
    CourseAnima* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getLayoutRoot()->isVisible());
    EXPECT_FLOAT_EQ(page->getLayoutRoot()->getScale(), 0.01f);
    EXPECT_TRUE(page->isPaused());
    auto* play = dynamic_cast<engine::ui::Button*>(node(page, "play"));
    EXPECT_EQ(play->getNormalFile(), CourseAnima::kPlayPicture);
    EXPECT_EQ(play->getPressedFile(), CourseAnima::kPausePicture);
    EXPECT_EQ(play->getDisabledFile(), "");
    // The id is filled up to two digits in front of the name.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node(page, "title"))->getString(), "05 Car");
    EXPECT_EQ(slider(page)->getPercent(), 0);
    EXPECT_FLOAT_EQ(page->getTimeFps(), 0.01f);
    EXPECT_EQ(page->getRunTime(), 0.0f);
    EXPECT_EQ(page->getAllTime(), 0.0f);
    EXPECT_EQ(bars(page), kShown);
    // The page is paused, so 2 s of frames add nothing to its run time.
    frames.stepSeconds(2.0f);
    EXPECT_EQ(page->getRunTime(), 0.0f);

    // Nothing appears when the layout does not load.
    std::filesystem::remove(root_ + "res/csb/course/courseAnima.csb");
    // Cleared after the file is removed, so that the create below does not work from what was read
    // for the first page.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::LayoutLoader::getInstance()->reset();
    EXPECT_EQ(CourseAnima::create(5, CourseInfoMap()), nullptr);
}

TEST_F(CourseAnimaTest, OnAWideScreenTheBarButtonsKeepTheirPlacesAndNextHugsTheRightEdge) {
    for (float width : {2048.0f, 2732.0f}) {
        SCOPED_TRACE(width);
        setView(width);
        const float w = engine::Director::getInstance()->getVisibleSize().width;
        CourseAnima* page = open();
        // At the opening scale of 0.01 the places would be squeezed together on the screen, so the
        // layout is set to full size before they are read.
        page->getLayoutRoot()->setScale(1.0f);
        const auto worldX = [page](const char* name) {
            engine::Node* n = node(page, name);
            return n->getParent()->convertToWorldSpace(n->getPosition()).x;
        };
        EXPECT_NEAR(worldX("play"), 110, 1e-3f);
        EXPECT_NEAR(worldX("scale"), 1940, 1e-3f);
        // Counted from the right edge: a visible width of 2048 gives 2007, the third number of
        // kShown. The two buttons above keep their distance from the left edge instead.
        EXPECT_NEAR(worldX("next"), w - 41, 1e-3f);
        page->removeFromParent();
    }
}

TEST_F(CourseAnimaTest, PlayIsRefusedUntilTheFirstRunningTick) {
    CourseAnima* page = open();
    // Grown by hand, so the button can be reached without starting the page.
    page->getLayoutRoot()->setVisible(true);
    page->getLayoutRoot()->setScale(1.0f);
    frames.step(1);
    tap(page, "play");
    frames.stepSeconds(0.5f);
    EXPECT_TRUE(page->isPaused());
    EXPECT_EQ(page->getAllTime(), 0.0f);
    // The sound shows that the tap did reach the button. It starts nothing, as the length is still
    // 0 until a running tick sets it.
    EXPECT_EQ(sounds(), std::vector<std::string>{"res/music/app_anjian.mp3"});
}

TEST_F(CourseAnimaTest, GrowsThenPlaysAndTheBarsSlideAway) {
    CourseAnima* page = open();
    page->scaleMax();
    EXPECT_TRUE(page->getLayoutRoot()->isVisible());
    frames.stepSeconds(0.5f);
    // Full size is reached after 0.5 s, but the page waits another 0.5 s before it plays.
    EXPECT_FLOAT_EQ(page->getLayoutRoot()->getScale(), 1.0f);
    EXPECT_TRUE(page->isPaused());
    frames.stepSeconds(0.5f);
    EXPECT_FALSE(page->isPaused());
    // The length and the slider's range are set by a running tick, so one frame has to pass before
    // they can be read.
    frames.step(1);
    EXPECT_EQ(page->getAllTime(), CourseAnima::kAllTime);
    EXPECT_EQ(slider(page)->getMaxPercent(), 50);
    auto* play = dynamic_cast<engine::ui::Button*>(node(page, "play"));
    EXPECT_EQ(play->getNormalFile(), CourseAnima::kPausePicture);
    EXPECT_EQ(play->getPressedFile(), CourseAnima::kPlayPicture);
    // They wait 2 s, then leave in (1065 - 983) / 150 x 0.5 s.
    frames.stepSeconds(1.95f);
    EXPECT_EQ(bars(page), kShown);
    EXPECT_FALSE(page->areBarsHidden());
    frames.stepSeconds(0.05f + 0.1f);
    // The flag changes when the slide begins, while the bars are still on their way.
    EXPECT_TRUE(page->areBarsHidden());
    EXPECT_NE(bars(page), kHidden);
    frames.stepSeconds(0.2f);
    EXPECT_EQ(bars(page), kHidden);
    // Played from 1 s on.
    EXPECT_NEAR(page->getRunTime(), 2.3f, 0.05f);
}

TEST_F(CourseAnimaTest, ATouchBringsHiddenBarsBackAndTheyLeaveThreeSecondsAfter) {
    CourseAnima* page = playing();
    ASSERT_EQ(bars(page), kHidden);
    // Taps on the buttons while the bars are away only bring them back.
    touches.tap(engine::Vec2(110, 10));
    frames.stepSeconds(0.15f);
    EXPECT_NE(bars(page), kShown);
    // The way back takes about 0.2 s: 0.15 s was too early, 0.21 s is enough.
    frames.stepSeconds(0.06f);
    EXPECT_EQ(bars(page), kShown);
    EXPECT_FALSE(page->isPaused());
    EXPECT_TRUE(page->areBarsHidden()) << "marked shown only a second after the touch";
    // The bars are in place but still count as hidden, so this tap starts the showing anew instead
    // of pausing the page.
    tap(page, "play");
    EXPECT_FALSE(page->isPaused());
    // This is 0.21 + 0.8 = 1.01 s after the first touch but only 0.8 s after the tap. The second
    // is counted from the tap, and the next 0.25 s complete it.
    frames.stepSeconds(0.8f);
    EXPECT_TRUE(page->areBarsHidden()) << "the tap brought them back once more";
    frames.stepSeconds(0.25f);
    EXPECT_FALSE(page->areBarsHidden());
    // A touch while they are shown changes nothing; they leave 3 s after the last showing.
    touches.tap(engine::Vec2(1024, 768));
    // 1.05 + 1.9 = 2.95 s after the tap on "play" the bars are still there. 0.4 s later, at 3.35
    // s, the 3 s and the slide of 0.27 s are over. Had the touch in the centre restarted the
    // count, they would still be shown.
    frames.stepSeconds(1.9f);
    EXPECT_EQ(bars(page), kShown);
    frames.stepSeconds(0.4f);
    EXPECT_EQ(bars(page), kHidden);
    EXPECT_TRUE(page->areBarsHidden());
}

TEST_F(CourseAnimaTest, PlayTogglesPastTheLengthAndTheSliderFillsAt250Seconds) {
    CourseAnima* page = playing();
    touches.tap(engine::Vec2(1024, 768));
    // After this second the bars count as shown, and a tap on "play" works the button.
    frames.stepSeconds(1.0f);
    page->setRunTime(6.0f);
    tap(page, "play");
    EXPECT_TRUE(page->isPaused());
    frames.stepSeconds(1.0f);
    EXPECT_EQ(page->getRunTime(), 6.0f);
    // The toggle wins over the length: it resumes past 5 s.
    tap(page, "play");
    EXPECT_FALSE(page->isPaused());
    frames.stepSeconds(1.0f);
    EXPECT_NEAR(page->getRunTime(), 7.0f, 0.05f);
    // The slider moves one step in 5 s, cut down: 7 / 5 gives 1 and 249.9 / 5 gives 49, and its 50
    // steps are full at 250 s.
    EXPECT_EQ(slider(page)->getPercent(), 1);
    page->setRunTime(249.9f);
    frames.step(1);
    EXPECT_EQ(slider(page)->getPercent(), 49);
    frames.stepSeconds(0.2f);
    EXPECT_EQ(slider(page)->getPercent(), 50);
    // A full slider is not the end of the page, so no manual has been asked for.
    EXPECT_TRUE(manuals.empty());
}

TEST_F(CourseAnimaTest, TheManualTakesOverAtTheEndOrOnNext) {
    // At 5000 s, paused, unless no manual comes: then the page stays, paused.
    for (bool comes : {false, true}) {
        SCOPED_TRACE(comes ? "a manual" : "no manual");
        manualComes = comes;
        manuals.clear();
        CourseAnima* page = playing();
        // Just below the end, so that the single frame after it crosses 5000 s.
        page->setRunTime(4999.995f);
        frames.step(1);
        EXPECT_TRUE(page->isPaused());
        EXPECT_EQ(manuals, std::vector<std::string>{"5 Car"});
        EXPECT_EQ(onScene(page), !comes);
        if (comes) {
            EXPECT_EQ(manual->getParent(), scene);
        }
        // With no manual to take its place the page is still on the scene, so it is removed before
        // the next round opens another.
        if (!comes) page->removeFromParent();
    }
    // "next", once the bars are back.
    manuals.clear();
    CourseAnima* page = playing();
    touches.tap(engine::Vec2(1024, 768));
    frames.stepSeconds(1.0f);
    tap(page, "next");
    EXPECT_EQ(manuals, std::vector<std::string>{"5 Car"});
    EXPECT_FALSE(onScene(page));

    // Hidden by the stage: not there to tap.
    CourseAnima* staged = open();
    staged->hideStage();
    EXPECT_FALSE(node(staged, "next")->isVisible());
}

TEST_F(CourseAnimaTest, ShrinkingAwayLeavesTheSearchPathsAlone) {
    course(5, {{"courseInfo.plist", sim::CourseFixture::infoPlist("Car", "", "")}});
    engine::FileUtils::getInstance()->addSearchPath(CourseFolder::path(5, true), true);
    // Read after the course's folder was put in front, so the comparison at the end would show if
    // leaving the page took that folder out.
    const std::vector<std::string> before = engine::FileUtils::getInstance()->getSearchPaths();
    CourseAnima* page = playing();
    touches.tap(engine::Vec2(1024, 768));
    frames.stepSeconds(1.0f);
    tap(page, "scale");
    // Finds the page halfway: it stays on the scene while it shrinks and leaves when that is done,
    // within 0.55 s of the tap.
    frames.stepSeconds(0.25f);
    EXPECT_TRUE(onScene(page));
    EXPECT_LT(page->getLayoutRoot()->getScale(), 1.0f);
    frames.stepSeconds(0.3f);
    EXPECT_FALSE(onScene(page));
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), before);
    // Unlike "next", leaving by "scale" asks for no manual.
    EXPECT_TRUE(manuals.empty());
}
