/*
 * Exercises the scrolling picker by placing its drum directly or by dragging it with simulated
 * touches, then reads the row it reports. A report travels from the picker through its delegate, a
 * real ElementDropList, to the title and tag of that widget's button, which is where reported()
 * looks. Distances are counted in rows of 80 points. A drum at 0 shows the second row in the
 * middle, and moving it down the screen by one row brings up the next one.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/VoiceManager.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "programming/workspace/ElementDropList.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/ScrollSelector.h"

namespace {

const std::vector<std::string> kFive = {"a", "b", "c", "d", "e"};
// The drum positions in the tests are multiples of this height, so a change of the background
// picture's height or of the scale means changing it too.
constexpr float kRow = 80.0f;  // 0.8 x 300 / 3
const engine::Vec2 kCentre(1024, 768);

// A picker opened as the parameter widget opens it, centred on the screen, reporting to a widget
// whose Button_1 shows what was reported.
class ScrollSelectorTest : public UiFixture {
protected:
    // The repeat flag is set before initUI builds the rows, and the delegate is set after it. The
    // widget and button fields hold the latest opening, so a test that opens several pickers
    // removes the old widget and picker from the scene first.
    ScrollSelector* open(bool repeat, const std::vector<std::string>& texts = kFive) {
        widget = ElementDropList::create();
        button = engine::ui::Button::create();
        button->setName("Button_1");
        widget->addChild(button);
        scene->addChild(widget);
        auto* picker = new ScrollSelector();
        EXPECT_TRUE(picker->init());
        // The object comes from a plain new, so its first reference is handed to the autorelease
        // pool and the scene keeps it from then on.
        picker->autorelease();
        picker->setIsRepeat(repeat);
        picker->initUI(texts);
        picker->setDropListDelegate(widget);
        picker->setPosition(kCentre);
        picker->setName("ui_proScrollSelector");
        scene->addChild(picker, 1);
        return picker;
    }
    // The row reported last: its text and tag; "" and -1 when nothing was.
    std::string reported() const { return button->getTitleText() + "#" + std::to_string(button->getTag()); }
    // A drag of dy held long enough not to fling.
    void slowDrag(float dy, int steps = 1) {
        touches.down(0, kCentre);
        for (int i = 1; i <= steps; ++i) {
            touches.move(0, kCentre + engine::Vec2(0, dy * static_cast<float>(i) / static_cast<float>(steps)));
            frames.step();
        }
        // The finger rests here before it lifts, so no speed is left over for a fling. No frame
        // runs after the touch up, so a test sees the drum just as the release left it.
        frames.stepSeconds(0.6f);
        touches.up(0, kCentre + engine::Vec2(0, dy));
    }
    static float drumY(ScrollSelector* picker) { return picker->getDrum()->getPositionY(); }

    ElementDropList* widget = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(ScrollSelectorTest, TheRowInTheMiddleIsFoundFromTheDrumPosition) {
    struct Case {
        float rows;  // drum position in rows
        const char* row;
    };
    // The index is 1 minus the drum's position in rows, wrapped into 0 to 4. For -7 that is 8,
    // which wraps to 3, "d"; for 2 it is -1, which wraps to 4, "e". Halves round away from zero:
    // -1.5 counts as -2 and gives 3. The wrapping holds without repeat as well.
    const Case cases[] = {{0, "b#1"},  {-2, "d#3"}, {1, "a#0"},  {-3, "e#4"}, {2, "e#4"},   {-4, "a#0"},
                          {-5, "b#1"}, {6, "a#0"},  {-7, "d#3"}, {-1.5f, "d#3"}, {0.4f, "b#1"}};
    for (bool repeat : {false, true}) {
        ScrollSelector* picker = open(repeat);
        for (const Case& c : cases) {
            picker->getDrum()->setPositionY(c.rows * kRow);
            picker->bounceBalanceEnd();
            EXPECT_EQ(reported(), c.row) << c.rows << (repeat ? " repeating" : "");
        }
        EXPECT_EQ(effectsPlayed().size(), std::size(cases)) << repeat;
        EXPECT_EQ(effectsPlayed().back(), VoiceManager::getVoiceFile(VOICE_SELECT));
        picker->removeFromParent();
        widget->removeFromParent();
        // Empties the sound log, so the second round again counts one sound per case.
        engine::SimpleAudioEngine::getInstance()->reset();
    }
}

TEST_F(ScrollSelectorTest, TooFewRowsOrNoRowHeightReportNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        bool picture;
    };
    // The case without the picture must stay last: the file is deleted from the test's resources
    // and would be missing for the cases after it.
    const Case cases[] = {{"one row", {"only"}, true}, {"no row", {}, true}, {"no background picture", kFive, false}};
    for (const Case& c : cases) {
        if (!c.picture) remove("res/" + std::string(ScrollSelector::kBackground));
        ScrollSelector* picker = open(true, c.texts);
        // The row height comes from the background picture, so without the file it is 0 and no
        // drum position can be turned into a row.
        EXPECT_EQ(picker->getRowHeight(), c.picture ? 80 : 0) << c.what;
        for (float y : {0.0f, 80.0f, -160.0f}) {
            picker->getDrum()->setPositionY(y);
            picker->bounceBalanceEnd();
        }
        slowDrag(-100);
        frames.stepSeconds(0.5f);
        EXPECT_EQ(reported(), "#-1") << c.what;
        EXPECT_TRUE(effectsPlayed().empty()) << c.what;
        picker->removeFromParent();
        widget->removeFromParent();
    }
}

TEST_F(ScrollSelectorTest, OpensOnItsSecondRowFadingTheRowsAwayFromTheMiddle) {
    ScrollSelector* picker = open(false);
    EXPECT_EQ(picker->getContentSize(), engine::Size(360, 300));
    EXPECT_EQ(picker->getSelectedText(), "b");
    frames.step();
    struct Row {
        int opacity;
        float scale;
    };
    // One row away from the middle costs 125 of opacity and 0.2 of scale, and two rows away reach
    // the floor of 5 and 0.6. The last row is three away and stays at that floor.
    const Row rows[] = {{130, 0.8f}, {255, 1.0f}, {130, 0.8f}, {5, 0.6f}, {5, 0.6f}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(picker->getRows()[i]->getOpacity(), rows[i].opacity) << i;
        EXPECT_FLOAT_EQ(picker->getRows()[i]->getScale(), rows[i].scale) << i;
    }
    // Opening reports nothing.
    EXPECT_EQ(reported(), "#-1");
}

TEST_F(ScrollSelectorTest, WithoutRepeatTheDrumStopsAtTheFirstAndLastRow) {
    ScrollSelector* picker = open(false);
    touches.down(0, kCentre);
    touches.move(0, kCentre + engine::Vec2(0, 500));
    frames.step();
    // A drag of 500 is cut to 80, which puts the first row in the middle. At the other end five
    // rows allow -3 x 80 = -240, the last row.
    EXPECT_FLOAT_EQ(drumY(picker), kRow);
    touches.move(0, kCentre + engine::Vec2(0, -700));
    frames.step();
    EXPECT_FLOAT_EQ(drumY(picker), -3 * kRow);
    frames.stepSeconds(0.6f);
    touches.up(0, kCentre + engine::Vec2(0, -700));
    frames.stepSeconds(0.5f);
    EXPECT_EQ(reported(), "e#4");
}

TEST_F(ScrollSelectorTest, AFlingIsNeverLongerThanItsLimit) {
    engine::Random::getInstance()->seed(7);
    // A second generator with the same seed foretells the number the picker draws on opening. The
    // seed must therefore be set before open, with no other draw in between.
    const int extra = engine::Random(7).randomInt(0, 50);
    ScrollSelector* picker = open(true);
    EXPECT_FLOAT_EQ(picker->getMaxFlingDistance(), 600.0f + static_cast<float>(extra));
    for (float drag : {1000.0f, 4000.0f}) {
        const float start = drumY(picker);
        touches.down(0, kCentre);
        touches.move(0, kCentre + engine::Vec2(0, drag));
        // No frame passes between touch down and touch up, so the drag is as fast as it can be and
        // the fling reaches its limit.
        touches.up(0, kCentre + engine::Vec2(0, drag));
        frames.stepSeconds(1.0f);
        // The drag itself, the longest fling, then the snap to the nearest row.
        const float flung = start + drag + picker->getMaxFlingDistance();
        // With a start of 0, a drag of 1000 and a limit of 625, the drum would come to 1625, which
        // is 20.3 rows, and snaps to 20 x 80 = 1600.
        EXPECT_NEAR(drumY(picker), std::round(flung / kRow) * kRow, 1.5f) << drag;
    }
}

TEST_F(ScrollSelectorTest, ASlowDragSnapsWithoutAFlingAtOnceWhenClose) {
    ScrollSelector* picker = open(false);
    // 3 points past a row: the snap is immediate and so is the report.
    slowDrag(-77);
    EXPECT_FLOAT_EQ(drumY(picker), -kRow);
    EXPECT_EQ(reported(), "c#2");
    // 20 points past: a 0.2 s glide, then the report.
    slowDrag(-20);
    EXPECT_FLOAT_EQ(drumY(picker), -kRow - 20);
    EXPECT_EQ(reported(), "c#2");
    frames.stepSeconds(0.25f);
    EXPECT_NEAR(drumY(picker), -kRow, 0.01f);
    EXPECT_EQ(reported(), "c#2");
    // From -80 this leads to -120, exactly between two rows, and the snap goes on to -160 instead
    // of back.
    slowDrag(-40);
    frames.stepSeconds(0.25f);
    EXPECT_NEAR(drumY(picker), -2 * kRow, 0.01f);
    EXPECT_EQ(reported(), "d#3");
}

TEST_F(ScrollSelectorTest, RepeatingTheFirstRowComesBackAfterTheLast) {
    ScrollSelector* picker = open(true);
    // Four rows on from index 1 is 5, which wraps to 0. The eight steps move the drum half a row
    // per frame.
    slowDrag(-4 * kRow, 8);
    EXPECT_EQ(reported(), "a#0");
    // The row of "a" is the one in the middle, moved up past "e".
    engine::Node* first = picker->getDrum()->getChildByTag(0);
    EXPECT_NEAR(picker->getDrum()->convertToWorldSpace(first->getPosition()).y, kCentre.y, 0.01f);
    EXPECT_EQ(picker->getRows().back(), picker->getDrum()->getChildByTag(1));
    slowDrag(-kRow, 2);
    EXPECT_EQ(reported(), "b#1");
}

TEST_F(ScrollSelectorTest, ATouchOutsideClosesItAfterATenthOfASecondReportingNothing) {
    ScrollSelector* picker = open(false);
    touches.tap(engine::Vec2(100, 100));
    frames.step(4);
    EXPECT_EQ(picker->getParent(), scene);
    frames.stepSeconds(0.1f);
    // Looked up by name, as the picker is not kept and its pointer may no longer be valid once it
    // has closed.
    EXPECT_EQ(scene->getChildByName("ui_proScrollSelector"), nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_CLOSE)});
    EXPECT_EQ(reported(), "#-1");
}

}  // namespace
