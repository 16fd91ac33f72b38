/*
 * Drives an edit box and a text field with taps and simulated typing, then compares their text,
 * size and open state with fixed values. The fixture writes the background picture and starts a
 * new scene before each test. Widgets that get tapped are added to that scene first; the length
 * test calls its box directly and never adds it. Callbacks append to a vector, so one comparison
 * can check the kind, the number and the order of the events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/TextField.h"
#include "support/TouchInjector.h"

using engine::Size;
using engine::Vec2;
using engine::ui::EditBox;
using engine::ui::EditBoxDelegate;
using engine::ui::TextField;

namespace {

class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    // Reads the text from the box, not from an argument, so the entry also shows that the box
    // already holds the new text when editing ends.
    void editBoxEditingDidEnd(EditBox* box) override { calls.push_back("ended " + box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override {
        calls.push_back(action == EditBoxEndAction::RETURN ? "ended with return" : "ended with other");
    }
    std::vector<std::string> calls;
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures.add("res/ui/course/common_edit_box.png", 400, 180);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // Constructing this member sets the resource root, which happens before SetUp adds the
    // picture; its destructor removes the folder after the test.
    PictureFiles pictures;
    engine::Scene* scene = nullptr;
    testing_support::TouchInjector touches;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(EditBoxTest, DelegateHearsTheWholeSession) {
    auto* background = engine::ui::Scale9Sprite::create("res/ui/course/common_edit_box.png");
    background->setInsetTop(65);
    EditBox* box = EditBox::create(Size(1958, 180), background);
    ASSERT_NE(box, nullptr);
    // The 400 x 180 picture is stretched to the box's own size.
    EXPECT_EQ(box->getBackgroundNormal()->getContentSize(), Size(1958, 180));
    box->setPosition(1024, 1400);
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(EditBox::KeyboardReturnType::DEFAULT);
    box->setPlaceHolder("name");
    Recorder recorder;
    box->setDelegate(&recorder);
    scene->addChild(box);

    box->setText("start");  // silent
    touches.tap(Vec2(1024, 1400));
    EXPECT_TRUE(box->isKeyboardOpen());
    touches.tap(Vec2(1024, 1400));  // already open
    // The input replaces the whole text: "start" becomes "typed", not "starttyped".
    box->simulateTextInput("typed");
    box->simulateReturn();
    box->simulateReturn();  // closed: nothing
    EXPECT_FALSE(box->isKeyboardOpen());
    // One return gives three calls in a fixed order: the end with the text, the end with its
    // action, then the return. The second tap adds no second "began".
    EXPECT_EQ(recorder.calls, (Calls{"began", "changed typed", "ended typed", "ended with return", "return"}));
    EXPECT_EQ(box->getText(), "typed");
    EXPECT_EQ(box->getPlaceHolder(), "name");

    recorder.calls.clear();
    box->openKeyboard();
    // Closing from code runs the same closing sequence, return call included, but with an action
    // other than RETURN. No "changed" appears because nothing was typed.
    box->closeKeyboard();
    EXPECT_EQ(recorder.calls, (Calls{"began", "ended typed", "ended with other", "return"}));
}

TEST_F(EditBoxTest, MaxLengthCountsCodePointsAndADisabledBoxStaysShut) {
    EditBox* box = EditBox::create(Size(400, 100), "res/ui/course/common_edit_box.png");
    Recorder recorder;
    box->setDelegate(&recorder);
    box->setMaxLength(3);
    // Each character takes three bytes, so the limit of 3 keeps 9 of the 12 bytes. A limit counted
    // in bytes would leave one character.
    box->simulateTextInput("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C");  // four CJK characters
    EXPECT_EQ(box->getText(), "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96");
    box->setEnabled(false);
    box->openKeyboard();
    EXPECT_FALSE(box->isKeyboardOpen());
    box->setDelegate(nullptr);
    box->simulateTextInput("no one listens");
    // The single call comes from the first input; neither the refused opening nor the typing after
    // the delegate was cleared adds one.
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(EditBoxTest, TextFieldTypingRules) {
    TextField* field = TextField::create("placeholder", "font", 20);
    field->setPosition(500, 500);
    scene->addChild(field);
    std::vector<TextField::EventType> events;
    field->addEventListener([&events](engine::Ref*, TextField::EventType type) { events.push_back(type); });
    // Each character counts as 10 wide at font size 20, so the 11 letters of the placeholder give
    // 110.
    EXPECT_EQ(field->getContentSize(), Size(110, 24));  // the placeholder shows

    touches.tap(Vec2(500, 500));
    EXPECT_TRUE(field->isAttachedWithIME());
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    field->insertText("ab");
    field->insertText("\xC3\xA9\xC3\xA9\xC3\xA9");  // only two of three fit
    EXPECT_EQ(field->getString(), "ab\xC3\xA9\xC3\xA9");
    // Four characters at 10 each give 40, although the string is six bytes long.
    EXPECT_EQ(field->getContentSize(), Size(40, 24));
    field->insertText("x");  // full: nothing changes, no event
    // Deleting removes a whole character, here both bytes of the last accented letter.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ab\xC3\xA9");
    // The newline ends the entry: "c" goes in, "d" is dropped and the field lets go of the
    // keyboard.
    field->insertText("c\nd");
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(field->getString(), "ab\xC3\xA9" "c");
    EXPECT_FALSE(field->isAttachedWithIME());

    using E = TextField::EventType;
    // The cut insert and the one stopped by the newline each raise one INSERT_TEXT.
    EXPECT_EQ(events, (std::vector<E>{E::ATTACH_WITH_IME, E::INSERT_TEXT, E::INSERT_TEXT, E::DELETE_BACKWARD,
                                      E::INSERT_TEXT, E::DETACH_WITH_IME}));
    // A disabled field refuses typing and deleting even when they are called directly.
    field->setEnabled(false);
    field->insertText("z");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ab\xC3\xA9" "c");
    field->setString("");
    EXPECT_EQ(field->getContentSize(), Size(110, 24));
}
