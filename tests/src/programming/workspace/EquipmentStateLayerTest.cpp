/*
 * Drives the direction picker of a tilt block through taps. open() puts the block on the canvas,
 * taps its drop-down and fetches the editor, so hat_ is set once open() has run. A tap on a
 * direction writes tag and title to the block straight away, moves the marker, plays a sound and
 * turns the icon; ok then closes the editor. A second test builds the layer alone for several
 * languages and checks its title size.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/ui/Text.h"
#include "programming/workspace/EquipmentStateLayer.h"

namespace {

class DirectionTest : public EditorFixture {
protected:
    EquipmentStateLayer* open() {
        hat_ = onCanvas(ELEMENT_WHEN_TILTED);
        tap(widget(hat_, "FileNode_2"));
        return editor<EquipmentStateLayer>("proEquipmentStateLayer");
    }
    engine::ui::Button* button(EquipmentStateLayer* layer, int n) {
        return dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("Button_" + std::to_string(n), layer));
    }
    ElementNormal* hat_ = nullptr;
};

TEST_F(DirectionTest, EachDirectionTurnsItsIconAndIsWrittenAtOnce) {
    const engine::Vec3 turns[] = {{-45, 0, 0}, {45, 0, 0}, {0, -45, 0}, {0, 45, 0}};
    EquipmentStateLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        sounds();
        // Buttons count from 1 and directions from 0, so Button_3 stands for direction 2.
        engine::ui::Button* b = button(layer, d + 1);
        touch(b);
        engine::ui::Button* shown = widget(hat_, "FileNode_2")->getButton();
        EXPECT_EQ(shown->getTag(), d);
        EXPECT_EQ(shown->getTitleText(), text("equipmentDirection" + std::to_string(d)));
        EXPECT_EQ(layer->getMarker()->getPosition(), b->getPosition());
        // sounds() hands over what has played since its last call, so the emptiness check below
        // concerns the second tap alone.
        EXPECT_EQ(sounds(), std::vector<int>{VOICE_SELECT});
        engine::Node* icon = b->getChildByName("icon");
        frames_.step(32);  // half a second: turned all the way
        EXPECT_EQ(icon->getRotation3D(), turns[d]);
        // A tap while it turns back is ignored; another button's is not.
        touch(b);
        EXPECT_TRUE(sounds().empty());
        frames_.step(32);
        EXPECT_EQ(icon->getRotation3D(), engine::Vec3(0, 0, 0));
        EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    }
    touch(button(layer, 1));
    touch(button(layer, 3));
    EXPECT_EQ(widget(hat_, "FileNode_2")->getButton()->getTag(), 2);
    touch(KelTool::getNodeByName("ok", layer));
    EXPECT_EQ(editor("proEquipmentStateLayer"), nullptr);
}

TEST_F(DirectionTest, TitleSizeByScript) {
    for (int language : {LANGUAGE_CH, LANGUAGE_HK, LANGUAGE_EN, LANGUAGE_RU}) {
        CommonManager::getInstance()->language = language;
        EquipmentStateLayer* layer = EquipmentStateLayer::create();
        ASSERT_NE(layer, nullptr);
        auto* title = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("title", layer));
        // The comparison relies on CH and HK being numbered below the other two languages: they
        // get size 65, EN and RU 45.
        EXPECT_EQ(title->getFontSize(), language <= LANGUAGE_HK ? 65.0f : 45.0f) << language;
    }
}

}  // namespace
