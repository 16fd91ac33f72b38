/*
 * Checks how the message dialog lays out its text and where it puts its layers. The tests read
 * sizes, positions and labels straight after create or a setter, without adding the dialog to the
 * scene or stepping a frame, so the layout must be finished when those calls return.
 */
#include <string>

#include "core/KelTool.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Text.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/PopMenu.h"

namespace {

using PopMenuTest = UiFixture;

// Gives null when the named node is missing or is no Text.
engine::ui::Text* text(engine::Node* root, const std::string& name) {
    return dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName(name, root));
}

TEST_F(PopMenuTest, MessageWrapsAt740AndSitsInTheMiddleOfALayout100Taller) {
    PopMenu* dialog = PopMenu::create("Note", "short", nullptr);
    ASSERT_NE(dialog, nullptr);
    engine::ui::Text* context = text(dialog, "context");
    engine::Node* txLayout = context->getParent();
    ASSERT_EQ(txLayout->getName(), "txLayout");
    const float fontSize = context->getFontSize();
    const float lineHeight = fontSize * 1.2f;

    struct Case {
        std::string message;
        int lines;
    };
    // A character counts as half the font size wide and a line as 1.2 times the font size high. At
    // a font size of 40 that makes 740 / 20 = 37 characters per line, so 38 wrap into two lines.
    const int perLine = static_cast<int>(740 / (fontSize * 0.5f));
    const Case cases[] = {
        {"short", 1},
        {std::string(static_cast<size_t>(perLine), 'a'), 1},
        {std::string(static_cast<size_t>(perLine) + 1, 'a'), 2},
        {"one\ntwo\nthree", 3},
    };
    for (const Case& c : cases) {
        dialog->setContext(c.message);
        EXPECT_EQ(context->getString(), c.message);
        EXPECT_FLOAT_EQ(context->getContentSize().width, 740) << c.message;
        EXPECT_FLOAT_EQ(context->getContentSize().height, c.lines * lineHeight) << c.message;
        // The surrounding layout follows the text: at a font size of 40, two lines are 96 high and
        // the layout 196.
        EXPECT_FLOAT_EQ(txLayout->getContentSize().height, c.lines * lineHeight + 100) << c.message;
        EXPECT_EQ(context->getPosition(),
                  engine::Vec2(txLayout->getContentSize().width / 2, txLayout->getContentSize().height / 2));
    }
}

TEST_F(PopMenuTest, DimLayerBelowTheCentredLayoutAndLabelSetters) {
    // The wider view must be in place before create, as the layout is expected at its centre: 2730
    // / 2 = 1365 and 1536 / 2 = 768.
    setView(2730, engine::ResolutionPolicy::FIXED_HEIGHT);
    PopMenu* dialog = PopMenu::create("Title", "Message", nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* dim = dynamic_cast<engine::LayerColor*>(dialog->getChildren().front());
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), 0);
    EXPECT_EQ(dim->getOpacity(), 200);
    EXPECT_EQ(dialog->getLayoutRoot()->getLocalZOrder(), 1);
    EXPECT_EQ(dialog->getLayoutRoot()->getPosition(), engine::Vec2(1365, 768));
    EXPECT_EQ(text(dialog, "title")->getString(), "Title");

    dialog->setOkTx("Upgrade");
    dialog->setCancelTx("Later");
    // Both buttons have a child named "tx", so the button is found first and the label is taken
    // from its own children.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("ok", dialog)->getChildByName("tx"))->getString(),
              "Upgrade");
    EXPECT_EQ(
        dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("cancel", dialog)->getChildByName("tx"))->getString(),
        "Later");
}

}  // namespace
