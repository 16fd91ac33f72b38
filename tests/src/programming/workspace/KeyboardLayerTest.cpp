/*
 * Exercises the number editor in its two modes, a keypad for a wait block and a slider for a motor
 * block. open() sets the block's title, taps its input and returns the editor, which starts from
 * that title. Keys go through simulated taps, while slider moves call onSliderPercent() directly.
 * Either way the tests expect the new text on the block's button at once, and they compare the
 * sounds played since the last sounds() call.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "programming/workspace/KeyboardLayer.h"

namespace {

class KeyboardTest : public EditorFixture {
protected:
    // The editor opened on a wait block (keypad) or a motor block (slider) showing `title`.
    KeyboardLayer* open(eElementIndex kind, const std::string& title) {
        block_ = onCanvas(kind);
        // The title has to be in place before the tap, since the editor takes its starting text
        // from the button.
        shown()->setTitleText(title);
        tap(widget(block_, "vacancy_input"));
        // Drops the sounds of opening, so that the tests count just their own.
        sounds();
        return editor<KeyboardLayer>("ui_proKeyboardLayer");
    }
    engine::ui::Button* shown() { return widget(block_, "vacancy_input")->getButton(); }
    static engine::ui::Button* key(KeyboardLayer* k, const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName(name, k->getRoot()));
    }
    ElementNormal* block_ = nullptr;
};

TEST_F(KeyboardTest, KeypadPresses) {
    struct Case {
        const char* start;
        std::vector<const char*> keys;  // "-" the sign key, "<" backspace, else a digit
        const char* text;
    };
    // Text stops at seven characters, sign included: after "123456" and the sign key, "-123456" is
    // full and the 9 is refused; "1234567" has no room for a sign. Backspace removes a whole
    // character, so the euro sign goes with its three UTF-8 bytes.
    const Case cases[] = {
        {"12", {"-"}, "-12"},
        {"12", {"-", "-"}, "12"},
        {"", {"-"}, "-"},
        {"1234567", {"8", "-"}, "1234567"},
        {"123456", {"-", "9"}, "-123456"},
        {"5", {"<"}, ""},
        {"", {"<", "<"}, ""},
        {"3", {"0", "4"}, "304"},
        {"ab€", {"<"}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        KeyboardLayer* k = open(ELEMENT_WAIT, c.start);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->getMode(), KEYBOARD_KEYPAD);
        std::vector<int> expected;
        for (const char* pressed : c.keys) {
            const std::string name = *pressed == '-' ? "Button_12" : *pressed == '<' ? "Button_13" : std::string("Key_") + pressed;
            touch(key(k, name));
            // The sound is expected even for a press that changes nothing, such as a digit on a
            // full text or backspace on an empty one.
            expected.push_back(*pressed == '<' ? VOICE_DELETE : VOICE_KEY_PRESS);
            // Every change reaches the block at once.
            EXPECT_EQ(shown()->getTitleText(), k->getText());
        }
        EXPECT_EQ(k->getText(), c.text);
        EXPECT_EQ(sounds(), expected);
        tap(widget(block_, "vacancy_input"));
    }
}

TEST_F(KeyboardTest, ClosingWritesZeroForNothingAndKeepsALoneSign) {
    for (const char* text : {"", "-"}) {
        KeyboardLayer* k = open(ELEMENT_REPEAT, text);
        touch(key(k, "Button_21"));
        EXPECT_EQ(editor("ui_proKeyboardLayer"), nullptr);
        // *text is the terminator for the empty start, so "0" is expected there, and the lone sign
        // is kept.
        EXPECT_EQ(shown()->getTitleText(), *text ? "-" : "0");
        EXPECT_EQ(sounds(), std::vector<int>{VOICE_CLOSE});
    }
}

TEST_F(KeyboardTest, TheModeButtonsShowTheModeAndTakeNoTaps) {
    KeyboardLayer* k = open(ELEMENT_WAIT, "7");
    EXPECT_FALSE(k->getChildByName("MyKeyboardLayer")->getChildByName("Node_2")->isVisible());
    EXPECT_TRUE(KelTool::getNodeByName("Node_1", k)->isVisible());
    EXPECT_TRUE(key(k, "Button_11")->isVisible());
    EXPECT_FALSE(key(k, "Button_10")->isVisible());
    EXPECT_FALSE(key(k, "Button_11")->isEnabled());
    touch(key(k, "Button_11"));
    EXPECT_EQ(k->getMode(), KEYBOARD_KEYPAD);
    EXPECT_EQ(KelTool::getNodeByName("Text_1", k)->getPositionX(), 964.0f);
    // Touches elsewhere are taken and do nothing.
    touches().tap(engine::Vec2(30, 30));
    EXPECT_NE(editor("ui_proKeyboardLayer"), nullptr);
}

TEST_F(KeyboardTest, SliderPercentsAndValues) {
    struct Open {
        const char* title;
        int percent;
    };
    // The percent is the value plus 100, held between 0 and 200: "-30x" reads as -30 and gives 70,
    // and text without a number counts as 0 and gives 100.
    for (const Open& o : {Open{"50", 150}, Open{"300", 200}, Open{"-", 100}, Open{"99999999999", 200},
                          Open{"-99999999999", 0}, Open{"abc", 100}, Open{"-30x", 70}}) {
        EXPECT_EQ(KeyboardLayer::percentFor(o.title), o.percent) << o.title;
    }
    struct Move {
        int percent;
        const char* text;
    };
    KeyboardLayer* k = open(ELEMENT_MOTOR_SPEED, "300");
    auto* slider = dynamic_cast<engine::ui::Slider*>(KelTool::getNodeByName("Slider_1", k));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(k->getMode(), KEYBOARD_SLIDER);
    EXPECT_EQ(slider->getPercent(), 200);
    EXPECT_EQ(k->getText(), "300");  // until the slider moves
    EXPECT_EQ(KelTool::getNodeByName("Text_1", k)->getPositionX(), slider->getPositionX() - 80);
    // Percent less 100, rounded down to a ten: 157 gives 57 and then 50, while 99 gives -1 and
    // then -10, where rounding toward zero would give 0.
    for (const Move& m : {Move{157, "50"}, Move{100, "0"}, Move{99, "-10"}, Move{0, "-100"}, Move{200, "100"}}) {
        k->onSliderPercent(m.percent);
        EXPECT_EQ(k->getText(), m.text) << m.percent;
        EXPECT_EQ(shown()->getTitleText(), m.text);
    }
}

TEST_F(KeyboardTest, TheArrowOfTheSignBobsAndSoundsOnlyWhenItChanges) {
    KeyboardLayer* k = open(ELEMENT_MOTOR_SPEED, "20");
    engine::Node* left = KelTool::getNodeByName("Image_3", k);
    engine::Node* right = KelTool::getNodeByName("Image_4", k);
    k->onSliderPercent(120);
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_SELECT});
    EXPECT_GT(right->getNumberOfRunningActions(), 0u);
    k->onSliderPercent(130);
    EXPECT_TRUE(sounds().empty());
    // Lets the right arrow leave its resting place, so the position check below shows that
    // stopping it also puts it back.
    frames_.step(10);
    k->onSliderPercent(80);
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_SELECT});
    EXPECT_EQ(right->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(right->getPositionX(), 1495.0f);
    EXPECT_GT(left->getNumberOfRunningActions(), 0u);
    k->onSliderPercent(60);
    EXPECT_TRUE(sounds().empty());
    // A real drag on the slider writes as it goes.
    k->onSliderPercent(100);
    EXPECT_EQ(shown()->getTitleText(), "0");
}

}  // namespace
