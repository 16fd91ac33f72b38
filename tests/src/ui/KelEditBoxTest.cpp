/*
 * Opens the text entry box on the scene, types into it through simulated input, and checks what it
 * shows and what it hands to its callback. The box is set up first, then given its callback, then
 * added to the scene. Only the done button closes it; the tests treat it as closed once the scene
 * is no longer its parent.
 */
#include <optional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "tests/src/ui/TouchRecorder.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/KelEditBox.h"

namespace {

class KelEditBoxTest : public UiFixture {
protected:
    // Opened as the share card opens it.
    KelEditBox* open(const std::string& placeholder, const std::string& text, bool withCallback) {
        // shown() still reads the box after it has left the scene, so the box goes through keep()
        // first.
        KelEditBox* box = keep(KelEditBox::create());
        EXPECT_NE(box, nullptr);
        box->initTxtoast(placeholder, text);
        if (withCallback) box->setCallBack([this](std::string entered) { received = entered; });
        scene->addChild(box);
        return box;
    }
    bool shown(KelEditBox* box) const { return box->getParent() == scene; }

    // Optional, so that a callback with empty text can be told from no callback at all.
    std::optional<std::string> received;
};

TEST_F(KelEditBoxTest, OpensWithTheKeyboardOverADimmedModalScreen) {
    auto* below = TouchRecorder::create();
    scene->addChild(below, -1);
    KelEditBox* box = open("Your name", "Anna", true);
    engine::ui::EditBox* edit = box->getEditBox();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isKeyboardOpen());
    EXPECT_EQ(edit->getText(), "Anna");
    EXPECT_EQ(edit->getPlaceHolder(), "Your name");
    EXPECT_EQ(edit->getContentSize(), engine::Size(2048 - 90, 180));
    EXPECT_EQ(edit->getFontName(), root_ + "res/fonts/zt1.TTF");
    EXPECT_EQ(edit->getInputMode(), engine::ui::EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getDoneButton()->getTitleText(), "完成");
    EXPECT_EQ(box->getDoneButton()->getPosition(), engine::Vec2(1024, 1200));
    // The keyboard's return leaves it open; touches elsewhere reach nothing below.
    edit->simulateReturn();
    // A point away from the button; the recorder at z-order -1 would see the touch if the box let
    // it through.
    touches.tap(engine::Vec2(200, 200));
    EXPECT_TRUE(shown(box));
    EXPECT_TRUE(below->seen.empty());
}

TEST_F(KelEditBoxTest, DoneHandsOverTheTextAsItIsThenCloses) {
    struct Case {
        const char* typed;
        bool callback;
    };
    // The empty case must arrive as "", not as the old text or the placeholder, and without a
    // callback the box still closes.
    for (const Case& c : {Case{"Anna Li", true}, Case{"", true}, Case{"ignored", false}}) {
        // Otherwise the last round would find the text left by the round before.
        received.reset();
        KelEditBox* box = open("Your name", "old", c.callback);
        // Typed, the keyboard still open.
        box->getEditBox()->simulateTextInput(c.typed);
        // The tap has to work with the keyboard up, so this is made sure of first.
        ASSERT_TRUE(box->getEditBox()->isKeyboardOpen());
        touches.tap(testing_support::TouchInjector::worldCenter(box->getDoneButton()));
        EXPECT_FALSE(shown(box)) << c.typed;
        if (c.callback) {
            EXPECT_EQ(received, std::optional<std::string>(c.typed));
        } else {
            EXPECT_FALSE(received.has_value());
        }
    }
}

}  // namespace
