/*
 * Drives a numeric field and its keypad with injected touches and stepped frames, and compares the
 * field's text with the calls its delegate got. A test makes a field, opens the keypad, steps time
 * until the keys are in place, and then presses keys by node name. The keypad is a child of the
 * scene and not of the field, so it is looked up there and can outlast the field. Closing is
 * animated too, so its removal is checked only after more frames.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/KelTool.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/DigitalEdit.h"
#include "ui/DigitalEditDelegate.h"
#include "ui/Keyboard.h"
#include "ui/VisibleRect.h"

namespace {

// Writes down what the field tells, in order: "begin", "text 12", "return", "end".
class RecordingDelegate : public DigitalEditDelegate {
public:
    void DigitalEditEditingDidBegin(DigitalEdit*) override { calls.push_back("begin"); }
    void DigitalEditEditingDidEnd(DigitalEdit*) override { calls.push_back("end"); }
    void DigitalEditTextChanged(DigitalEdit* edit) override { calls.push_back("text " + edit->getText()); }
    void DigitalEditReturn(DigitalEdit*) override { calls.push_back("return"); }
    // Empties the log as it returns it, so the next take() shows only what was told since.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

class DigitalEditTest : public UiFixture {
protected:
    // A field on the scene, between two other children of the scene (z-orders 5 and 7).
    DigitalEdit* makeField(int location) {
        scene->addChild(engine::Node::create(), 7);
        // The scene owns the field once it is added; the member is a plain pointer and must not be
        // used after the field is removed and a frame has run.
        field = DigitalEdit::create(engine::Size(300, 80), "ui/DigitalEdit/field_bg.png", scene, location, 0);
        field->setName("digitalEdit");
        field->setPosition(100, 1300);
        field->setDelegate(&delegate);
        scene->addChild(field, 5);
        return field;
    }
    Keyboard* keyboard() const { return dynamic_cast<Keyboard*>(scene->getChildByName(Keyboard::kName)); }
    // Passing means that the node was found and touched, not that the key did anything: a key
    // pressed while the keypad closes passes too.
    void press(const char* key) { EXPECT_TRUE(touches.tapNode(key)) << key; }
    void openByTap() { EXPECT_TRUE(touches.tapNode("digitalEdit")); }

    RecordingDelegate delegate;
    DigitalEdit* field = nullptr;
};

TEST_F(DigitalEditTest, KeypadOpensAboveTheHostAndTellsTheDelegateInOrder) {
    makeField(DigitalEdit::kLocationTurnIn);
    openByTap();
    Keyboard* keys = keyboard();
    ASSERT_NE(keys, nullptr);
    // The keypad has to lie above both the field at 5 and the sibling at 7.
    EXPECT_EQ(keys->getLocalZOrder(), 9);
    EXPECT_EQ(keys->getDigitalEdit(), field);
    frames.stepSeconds(1.0f);  // the keys have turned in
    press("key1");
    press("key2");
    press("keyDot");
    EXPECT_EQ(field->getText(), "12.");
    EXPECT_EQ(field->getLabel()->getString(), "12.");
    press("keyClose");
    // Each text call already carries the text with the new key in it, and "return" comes before
    // "end".
    EXPECT_EQ(delegate.take(), (std::vector<std::string>{"begin", "text 1", "text 12", "text 12.", "return", "end"}));
    frames.stepSeconds(0.35f);
    EXPECT_EQ(keyboard(), nullptr);
}

TEST_F(DigitalEditTest, KeysEditWithinTheByteLimitAndAlwaysTellTheChange) {
    makeField(DigitalEdit::kLocationSlideScene);
    field->setMaxLength(8);
    openByTap();
    frames.stepSeconds(0.35f);  // the scene has slid up, the keypad with it
    // Drops the "begin" of the opening, so that the next take() holds key presses alone.
    delegate.take();
    press("keyDelete");
    // Deleting from an empty field changes nothing, yet the delegate is still told.
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"text "});
    // Nine keys against a limit of 8: "9876543-" fills it and the final 0 is refused, but nine
    // changes are told all the same.
    for (const char* key : {"key9", "key8", "key7", "key6", "key5", "key4", "key3", "keyMinus", "key0"}) press(key);
    EXPECT_EQ(field->getText(), "9876543-");
    const std::vector<std::string> told = delegate.take();
    ASSERT_EQ(told.size(), 9u);
    EXPECT_EQ(told.back(), "text 9876543-");
    press("keyDelete");
    EXPECT_EQ(field->getText(), "9876543");
    // The limit counts bytes: a two-byte character leaves room for six more.
    field->setText("é");
    // Two bytes and six digits make 8, so the seventh and eighth presses add nothing.
    for (int i = 0; i < 8; ++i) press("key1");
    EXPECT_EQ(field->getText(), "é111111");
    press("keyDelete");
    press("keyDelete");
    EXPECT_EQ(field->getText(), "é1111");
}

TEST_F(DigitalEditTest, ADisabledFieldOrASecondOpeningMakesNoKeypad) {
    makeField(DigitalEdit::kLocationTurnIn);
    field->setEnabled(false);
    openByTap();
    EXPECT_EQ(keyboard(), nullptr);
    field->setEnabled(true);
    field->showKeyboard();
    field->showKeyboard();
    size_t keypads = 0;
    for (engine::Node* child : scene->getChildren()) keypads += child->getName() == Keyboard::kName;
    EXPECT_EQ(keypads, 1u);
    // The log was not emptied after the tap on the disabled field, so one "begin" proves that
    // neither that tap nor the second showKeyboard() told anything.
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"begin"});
}

TEST_F(DigitalEditTest, EachOpeningWayBringsTheKeysIntoUse) {
    // One way of opening: how far the scene has moved up once the keypad is in place, and whether
    // a preview bar comes with it.
    struct Case {
        int location;
        float sceneRise;
        bool preview;
    };
    for (const Case& c : {Case{DigitalEdit::kLocationSlideScene, 540, false}, Case{DigitalEdit::kLocationTurnIn, 0, false},
                          Case{DigitalEdit::kLocationPreview, 0, true}}) {
        makeField(c.location);
        openByTap();
        Keyboard* keys = keyboard();
        ASSERT_NE(keys, nullptr) << c.location;
        engine::Node* numbers = KelTool::getNodeByName("Node_1", keys);
        engine::Node* panel = KelTool::getNodeByName("Image_1", keys);
        // One wait long enough for all three ways, after which the keys must stand upright and be
        // fully opaque.
        frames.stepSeconds(0.7f);
        EXPECT_FLOAT_EQ(scene->getPositionY(), c.sceneRise) << c.location;
        EXPECT_NEAR(numbers->getRotation(), 0.0f, 0.01f) << c.location;
        EXPECT_NEAR(KelTool::getNodeByName("Node_2", keys)->getRotation(), 0.0f, 0.01f) << c.location;
        EXPECT_EQ(panel->getOpacity(), 255) << c.location;
        ASSERT_EQ(keys->getPreviewBar() != nullptr, c.preview) << c.location;
        press("key4");
        EXPECT_EQ(field->getText(), "4") << c.location;
        if (c.preview) {
            EXPECT_EQ(keys->getPreviewLabel()->getString(), "4");
            const float top = VisibleRect::top().y;
            // The bar's y is 0.78 * 120 = 93.6 below the top of the visible area.
            EXPECT_NEAR(keys->getPreviewBar()->getPositionY(), top - 0.78f * 120, 0.01f);
        }
        press("keyClose");
        frames.stepSeconds(0.35f);
        EXPECT_FLOAT_EQ(scene->getPositionY(), 0.0f) << c.location;
        EXPECT_EQ(keyboard(), nullptr) << c.location;
        // The next round makes a field with the same name, and taps find it by name, so the old
        // one has to go first.
        field->removeFromParent();
    }
}

TEST_F(DigitalEditTest, ATouchOutsideTheKeysClosesOnceAndClosingTakesNoKeys) {
    makeField(DigitalEdit::kLocationTurnIn);
    openByTap();
    frames.stepSeconds(1.0f);
    touches.tap(engine::Vec2(1800, 1400));
    // This second tap arrives while the keypad is still closing; it must not tell "return" and
    // "end" again.
    touches.tap(engine::Vec2(1800, 1400));
    press("key7");
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(delegate.take(), (std::vector<std::string>{"begin", "return", "end"}));
    frames.stepSeconds(0.35f);
    EXPECT_EQ(keyboard(), nullptr);
    // A finished close leaves the field ready to open again, starting with a fresh "begin".
    openByTap();
    EXPECT_EQ(delegate.take(), std::vector<std::string>{"begin"});
}

TEST_F(DigitalEditTest, AKeyAfterTheFieldIsGoneOnlyCloses) {
    makeField(DigitalEdit::kLocationTurnIn);
    openByTap();
    frames.stepSeconds(1.0f);
    delegate.take();
    field->removeFromParent();
    frames.step();  // the field is freed
    // The keypad is still on the scene without its field, so the key can only start the close, and
    // the delegate hears nothing.
    press("key3");
    EXPECT_TRUE(keyboard()->isClosing());
    frames.stepSeconds(0.35f);
    EXPECT_EQ(keyboard(), nullptr);
    EXPECT_TRUE(delegate.take().empty());
}

}  // namespace
