/*
 * Checks that the version panel shows the app version at any time but the controller and module
 * versions only with a connected robot. The three cases share one rig and build on each other:
 * first no link, then a link, then a link with a module. Their order therefore matters, and the
 * loop puts the controller version back before the next case.
 */
#include "settings/VersionInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "android/JavaLayer.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "sim/SimController.h"
#include "support/FirmwareRig.h"

using testsupport::FirmwareRig;

namespace {

// A missing node reads as "?", which matches none of the expected texts.
std::string textOf(engine::Node* root, const char* name) {
    auto* text = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName(name, root));
    return text ? text->getString() : "?";
}

}  // namespace

TEST(VersionInfoTest, VersionsShowOnlyWhileTheRobotIsConnected) {
    FirmwareRig rig;
    android::JavaLayer::getInstance()->updateHelper().settings().localVersion = "3.4.5";
    CommonManager* common = CommonManager::getInstance();
    const std::string none = common->getStringByName("set_version_null");
    // A null version means that the panel has to show the "set_version_null" text instead.
    const struct {
        const char* what;
        bool connect;
        bool listModule;
        const char* controller;
        const char* module;
    } cases[] = {
        {"not connected", false, false, nullptr, nullptr},
        {"connected, no module", true, false, "2.0.0", nullptr},
        {"connected with a module", true, true, "2.0.0", "0.7.1"},
    };
    for (const auto& c : cases) {
        if (c.connect && !BlueService::getInstance()->getIsConnected()) {
            ASSERT_TRUE(rig.connect());
        }
        if (c.listModule) {
            rig.listModule();
            // Only the last three numbers are shown: {9, 0, 7, 1} reads "0.7.1".
            common->setVersion(1, {9, 0, 7, 1});
        }
        // Stored versions count only with the link up.
        if (!c.connect) common->setSysVersion({0, 5, 5, 5});
        VersionInfo* panel = VersionInfo::create();
        ASSERT_NE(panel, nullptr);
        rig.scene()->addChild(panel);
        EXPECT_EQ(textOf(panel, "version"), "v3.4.5") << c.what;
        EXPECT_EQ(textOf(panel, "appName"), common->getStringByName("AppName"));
        EXPECT_EQ(textOf(panel, "cc"), common->getStringByName("set_version_control"));
        EXPECT_EQ(textOf(panel, "control"), common->getStringByName("set_version_main"));
        EXPECT_EQ(textOf(panel, "ccversion"), c.controller ? c.controller : none) << c.what;
        EXPECT_EQ(textOf(panel, "controlVersion"), c.module ? c.module : none) << c.what;
        // Filled once: a later change shows in the next panel only.
        common->setSysVersion({0, 1, 1, 1});
        // Gives the panel two frames in which it could refresh. It must still show 2.0.0, or the
        // text for no version, and not 1.1.1.
        rig.frames(2);
        EXPECT_EQ(textOf(panel, "ccversion"), c.controller ? c.controller : none) << c.what;
        panel->removeFromParent();
        // The robot's own version replaces the 1.1.1 set above. The third case does not connect
        // again, so without this it would not find 2.0.0.
        const auto& v = rig.robot().version();
        common->setSysVersion({v[0], v[1], v[2], v[3]});
    }
}
