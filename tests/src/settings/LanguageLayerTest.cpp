/*
 * Checks the language chooser: how its items are laid out for a given screen width, which item is
 * marked as the current language, and what its return button closes. The layout test installs a
 * view of the wanted width, builds a chooser and reads the rows back as one short string.
 * Language, view and recorded sounds live in shared singletons, so a test sets the first two
 * before building a chooser and clears the sounds before the tap it measures.
 */
#include "settings/LanguageLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "support/FirmwareRig.h"
#include "support/TouchInjector.h"

using testsupport::FirmwareRig;

namespace {

// The frame is as high as the design resolution, so FIXED_HEIGHT scales by 1 and the visible width
// equals the argument: 2660 gives 2660, not the design's 2048. The view goes to the shared
// Director, so the call must come before the chooser is created.
void setVisibleWidth(float width) {
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, width, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
}

// "0:360 1:1288 | 2:360 3:1288": each row's items by index and x.
std::string rowsOf(engine::ui::ListView* list) {
    std::string out;
    for (engine::ui::Widget* row : list->getItems()) {
        out += out.empty() ? "" : " | ";
        std::string items;
        for (engine::Node* child : row->getChildren()) {
            items += items.empty() ? "" : " ";
            // substr(8) cuts the prefix "language" and leaves the index, so "language3" at x 1288
            // becomes "3:1288". A name shorter than eight characters would throw.
            items += child->getName().substr(8) + ":" + std::to_string(static_cast<int>(child->getPositionX()));
        }
        out += items;
    }
    return out;
}

// Returns the first child that is a Label, or nullptr if there is none; callers use the result
// unchecked.
engine::Label* labelOf(engine::Node* item) {
    for (engine::Node* child : item->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
}

}  // namespace

TEST(LanguageLayerTest, TwoOrThreeColumnsAsTheScreenAllows) {
    FirmwareRig rig;
    // 2659 and 2660 lie on either side of the width where the third column appears. Four items in
    // three columns leave index 3 alone in the second row, back at x 360.
    const struct {
        float width;
        const char* rows;
        float rowWidth;
        bool widened;
    } cases[] = {
        {2048, "0:360 1:1288 | 2:360 3:1288", 1648, false},
        {2659, "0:360 1:1288 | 2:360 3:1288", 1648, false},
        {2660, "0:360 1:1130 2:1900 | 3:360", 2260, true},
        {2730, "0:360 1:1130 2:1900 | 3:360", 2260, true},
    };
    for (const auto& c : cases) {
        setVisibleWidth(c.width);
        LanguageLayer* chooser = LanguageLayer::create();
        ASSERT_NE(chooser, nullptr);
        rig.scene()->addChild(chooser);
        engine::ui::ListView* list = chooser->getList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(rowsOf(list), c.rows) << c.width;
        EXPECT_EQ(list->getItem(0)->getContentSize().width, c.rowWidth) << c.width;
        EXPECT_EQ(list->getItem(0)->getContentSize().height, 260) << c.width;
        // Compares two booleans: a widened list must measure exactly 2348 by 1220, while for the
        // others it is enough not to have that size.
        EXPECT_EQ(list->getContentSize().width == 2348 && list->getContentSize().height == 1220, c.widened) << c.width;
        EXPECT_FALSE(list->isScrollBarEnabled());
        chooser->removeFromParent();
    }
}

TEST(LanguageLayerTest, TheCurrentLanguageIsMarkedAndOnlyItTakesNoPress) {
    FirmwareRig rig;
    CommonManager* common = CommonManager::getInstance();
    for (const int current : {0, 2, 3, 4}) {
        common->language = current;
        LanguageLayer* chooser = LanguageLayer::create();
        ASSERT_NE(chooser, nullptr);
        for (int i = 0; i < LanguageLayer::kOffered; ++i) {
            auto* item = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("language" + std::to_string(i), chooser));
            ASSERT_NE(item, nullptr);
            const bool chosen = i == current;
            EXPECT_EQ(item->isEnabled(), !chosen) << current << " " << i;
            const engine::Color4B colour = labelOf(item)->getTextColor();
            EXPECT_EQ(colour.r, chosen ? 138 : 203) << current << " " << i;
            EXPECT_EQ(labelOf(item)->getString(), common->getStringByName(languageKeys[i]));
            EXPECT_EQ(item->getNormalFile(), LanguageLayer::kItem);
            EXPECT_EQ(item->getDisabledFile(), LanguageLayer::kItemChosen);
        }
        // Spanish, which the chooser does not offer, marks none.
        EXPECT_EQ(KelTool::getNodeByName("language4", chooser), nullptr);
    }
}

TEST(LanguageLayerTest, ReturnPlaysTheKeySoundAndClosesOnlyTheChooser) {
    FirmwareRig rig;
    // The extra node between scene and chooser shows how far closing reaches: the chooser must
    // leave this parent, and the parent must stay on the scene.
    auto* below = engine::Node::create();
    rig.scene()->addChild(below);
    LanguageLayer* chooser = LanguageLayer::create();
    ASSERT_NE(chooser, nullptr);
    below->addChild(chooser);
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    testing_support::TouchInjector().tapNode("return");
    EXPECT_EQ(chooser->getParent(), nullptr);
    EXPECT_EQ(below->getParent(), rig.scene());
    const auto played = engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, VoiceManager::getVoiceFile(VOICE_KEY_PRESS));
}
