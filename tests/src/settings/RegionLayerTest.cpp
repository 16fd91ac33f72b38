/*
 * Checks the server region chooser: which option is marked, what a pick changes, and how the
 * confirmation dialog ends. A pick applies immediately to the region, the stored setting, the base
 * address and the listeners of "changeRegion"; the return button only asks whether to close. The
 * dialog is a direct child of the scene and not of the chooser, so it can outlive it. Nodes are
 * looked up by name from the scene down, so one chooser at a time should be on it.
 */
#include <string>

#include "core/AppSettings.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "settings/RegionLayer.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/PopMenu.h"

namespace {

class RegionLayerTest : public UiFixture {
protected:
    RegionLayer* open() {
        RegionLayer* chooser = keep(RegionLayer::create());
        EXPECT_NE(chooser, nullptr);
        scene->addChild(chooser);
        return chooser;
    }
    engine::Node* find(const char* name) const { return KelTool::getNodeByName(name, scene); }
    // Gives nullptr both when no node has the name and when the node is not a button; the callers
    // expect neither.
    engine::ui::Button* button(const char* name) const { return dynamic_cast<engine::ui::Button*>(find(name)); }
    void tap(const char* name) { touches.tap(testing_support::TouchInjector::worldCenter(find(name))); }
    // Which mark shows and which option can be picked: "1+ 2-" is Image_1 shown and Button_2
    // disabled.
    std::string marks() const {
        std::string out;
        out += find("Image_1")->isVisible() ? "1" : "-";
        out += find("Image_2")->isVisible() ? "2" : "-";
        out += button("Button_1")->isEnabled() ? " on" : " off";
        out += button("Button_2")->isEnabled() ? " on" : " off";
        return out;
    }
    PopMenu* dialog() const { return dynamic_cast<PopMenu*>(scene->getChildByName("dialog")); }
};

TEST_F(RegionLayerTest, TheCurrentRegionIsMarked) {
    struct Case {
        int region;
        const char* marks;
    };
    // Regions 1 and 2 share the second option. Opening must not rewrite the value: region 1 stays
    // 1, although picking that option sets 2.
    for (const Case& c : {Case{0, "1- off on"}, Case{1, "-2 on off"}, Case{2, "-2 on off"}}) {
        CommonManager::getInstance()->region = c.region;
        RegionLayer* chooser = open();
        EXPECT_EQ(marks(), c.marks) << c.region;
        EXPECT_EQ(CommonManager::getInstance()->region, c.region);
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find("Text_1"))->getString(), "Pick a server");
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find("Text_2"))->getString(), "The nearest is fastest");
        EXPECT_EQ(button("Button_1")->getTitleText(), "First server");
        EXPECT_EQ(button("Button_2")->getTitleText(), "Third server");
        EXPECT_EQ(button("return")->getTitleText(), "Yes");
        // Without this the next round could find the nodes of the previous chooser under the same
        // names.
        chooser->removeFromParent();
    }
}

TEST_F(RegionLayerTest, APickTakesEffectAtOnce) {
    CommonManager::getInstance()->region = 0;
    int told = 0;
    scene->getEventDispatcher()->addCustomEventListener("changeRegion", [&](engine::EventCustom*) { ++told; });
    open();
    tap("Button_2");
    EXPECT_EQ(marks(), "-2 on off");
    EXPECT_EQ(CommonManager::getInstance()->region, 2);
    // The default of -1 keeps a missing key from passing as a stored region.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("region", -1), 2);
    EXPECT_EQ(CommonManager::getInstance()->getBaseHttp(), AppSettings::getInstance()->getApiBase(2));
    EXPECT_EQ(told, 1);
    // The marked option cannot be picked again.
    tap("Button_2");
    EXPECT_EQ(told, 1);
    tap("Button_1");
    EXPECT_EQ(marks(), "1- off on");
    EXPECT_EQ(CommonManager::getInstance()->getBaseHttp(), AppSettings::getInstance()->getApiBase(0));
    EXPECT_EQ(told, 2);
    // Three taps but two sounds: the one on the disabled button is silent.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(2, VoiceManager::getVoiceFile(VOICE_KEY_PRESS)));
}

TEST_F(RegionLayerTest, ConfirmingAsksFirstAndCancelKeepsChooserAndPick) {
    CommonManager::getInstance()->region = 0;
    RegionLayer* chooser = open();
    tap("Button_2");
    tap("return");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("context", dialog()))->getString(), "Use this server?");
    touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName("cancel", dialog())));
    EXPECT_EQ(chooser->getParent(), scene);
    // Cancel refuses only the closing; the pick made before it is not undone.
    EXPECT_EQ(CommonManager::getInstance()->region, 2);
    tap("return");
    touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName("ok", dialog())));
    EXPECT_EQ(chooser->getParent(), nullptr);
    EXPECT_EQ(CommonManager::getInstance()->region, 2);
    // Only the pick made a sound: the confirm button plays none.
    EXPECT_EQ(effectsPlayed().size(), 1u);
}

TEST_F(RegionLayerTest, AnAnswerAfterTheChooserIsGoneDoesNothing) {
    auto* host = engine::Node::create();
    scene->addChild(host);
    // Created directly and added to the host, so that removing the host takes the chooser with it
    // while the dialog stays on the scene.
    RegionLayer* chooser = RegionLayer::create();
    host->addChild(chooser);
    tap("return");
    ASSERT_NE(dialog(), nullptr);
    host->removeFromParent();  // the settings screen closes, the chooser with it
    // A frame passes before the answer, which lets objects that were waiting for release go first.
    frames.step();
    touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName("ok", dialog())));
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
