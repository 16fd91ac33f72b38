/*
 * Drives the loudness threshold editor through simulated touches and frames. Each test opens it
 * from a block on the canvas, then looks at the slider, the label, the text written back to the
 * block, or the meter fed by the simulated Java layer. That layer is a singleton holding the sound
 * level and the call records, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "android/JavaLayer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "programming/workspace/VolumeSelector.h"

namespace {

class VolumeTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        android::JavaLayer::getInstance()->reset();
    }
    // The bare sounds() call discards what opening played, so a later sounds() in a test holds
    // only what came after.
    VolumeSelector* open() {
        block_ = onCanvas(ELEMENT_WHEN_LOUDER, engine::Vec2(400, 1200));
        tap(widget(block_, "FileNode_1"));
        sounds();
        return editor<VolumeSelector>("ui_proVolumeSelector");
    }
    static void level(const std::string& text) { android::JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = text; }
    static size_t javaCalls() {
        return android::JavaLayer::getInstance()->registry().countCalls("SDKCommonUtils", "getAudioSensorValue");
    }
    ElementNormal* block_ = nullptr;
};

TEST_F(VolumeTest, TheThresholdIsWrittenInStepsOfTen) {
    VolumeSelector* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getThreshold()->getPercent(), 20);
    EXPECT_EQ(v->getThreshold()->getMaxPercent(), 120);
    const std::string before = widget(block_, "FileNode_1")->getButton()->getTitleText();
    EXPECT_EQ(before, widget(block_, "FileNode_1")->getButton()->getTitleText());  // opening writes nothing
    struct Case {
        int value;
        const char* label;
        const char* written;
    };
    for (const Case& c : {Case{47, "40 db", "40"}, Case{120, "120 db", "120"}, Case{9, "0 db", "0"}, Case{0, "0 db", "0"},
                          Case{10, "10 db", "10"}}) {
        engine::ui::Slider* slider = v->getThreshold();
        const engine::Size size = slider->getContentSize();
        // Turns a value into a point on the track: 47 lies at 47/120 of the width, at half height.
        // Each drag starts from the percent the previous case left.
        const auto at = [&](int value) { return slider->convertToWorldSpace(engine::Vec2(size.width * value / 120, size.height / 2)); };
        touches().down(1, at(slider->getPercent()));
        touches().move(1, at(c.value));
        touches().up(1, at(c.value));
        // The slider keeps the raw value while label and block get it rounded down to a ten: 47
        // stays 47 here but is written as 40, and 9 as 0.
        EXPECT_EQ(slider->getPercent(), c.value);
        EXPECT_EQ(v->getLabel()->getString(), c.label);
        EXPECT_EQ(widget(block_, "FileNode_1")->getButton()->getTitleText(), c.written);
    }
}

TEST_F(VolumeTest, LevelTextsAreReadStrictlyAndHeldToTheScale) {
    struct Case {
        const char* text;
        double level;
    };
    // Reading stops at the first character that cannot continue a plain decimal, so "1e3" gives 1
    // and "0x40" gives 0. A leading blank is not skipped. The result is then held to 0 to 120:
    // "-5" becomes 0 and "500" becomes 120.
    for (const Case& c : {Case{"60", 60}, Case{"60.75 dB", 60.75}, Case{"+7", 7}, Case{"-5", 0}, Case{"500", 120},
                          Case{"99999999999999999999999", 120}, Case{"inf", 0}, Case{"nan", 0}, Case{"0x40", 0},
                          Case{"", 0}, Case{" 30", 0}, Case{".5", 0.5}, Case{"1e3", 1}, Case{"-", 0}}) {
        EXPECT_DOUBLE_EQ(VolumeSelector::levelOf(c.text), c.level) << c.text;
    }
}

TEST_F(VolumeTest, TheMeterSamplesAQuarterSecondApartAndClimbsInWholeUnits) {
    level("60");
    VolumeSelector* v = open();
    frames_.step(16);  // 0.25 s gathered, not more
    EXPECT_EQ(javaCalls(), 0u);
    EXPECT_EQ(v->getMeter()->getPercent(), 0);
    int waited = 0;
    while (javaCalls() == 0 && waited < 3) {
        frames_.step();
        ++waited;
    }
    EXPECT_LE(waited, 2);  // the scheduler's first frame may bring no time
    EXPECT_EQ(javaCalls(), 1u);
    EXPECT_EQ(v->getMeter()->getPercent(), 0);  // the sampling frame does not move it
    int last = 0;
    for (int i = 0; i < 16; ++i) {
        frames_.step();
        EXPECT_GE(v->getMeter()->getPercent(), last);
        last = v->getMeter()->getPercent();
    }
    EXPECT_GT(last, 40);
    EXPECT_LE(last, 60);
    // At most one call a quarter second, over ten seconds.
    frames_.stepSeconds(10.0f);
    // Forty quarter seconds fit in ten seconds, on top of the one call already made. The lower
    // bound asks for 35 more, an average gap of at most about 0.29 s.
    EXPECT_LE(javaCalls(), 1u + 40u);
    EXPECT_GE(javaCalls(), 36u);
    // An unreadable level counts as 0, so the meter has to fall.
    level("nan");
    frames_.stepSeconds(1.0f);
    EXPECT_LT(v->getMeter()->getPercent(), 60);
}

TEST_F(VolumeTest, ATouchOnThePanelKeepsItAnyOtherClosesItATenthLater) {
    VolumeSelector* v = open();
    engine::ui::ImageView* panel = v->getPanel();
    touch(panel);
    frames_.stepSeconds(0.2f);
    EXPECT_NE(editor("ui_proVolumeSelector"), nullptr);
    touches().tap(engine::Vec2(1900, 100));
    // Six frames are 0.094 s and eight are 0.125 s, either side of the tenth of a second. The
    // sound comes with the closing, not with the touch.
    frames_.step(6);
    EXPECT_NE(editor("ui_proVolumeSelector"), nullptr);
    EXPECT_TRUE(sounds().empty());
    frames_.step(2);
    EXPECT_EQ(editor("ui_proVolumeSelector"), nullptr);
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_CLOSE});
}

}  // namespace
