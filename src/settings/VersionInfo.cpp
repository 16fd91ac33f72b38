/*
 * Fills a panel with the app's version and, over a live connection, the robot's firmware versions.
 * initUI() stores the labels, initData() writes them through show(), which passes over a missing
 * label, and initClick() wires the return button. The labels must be found before they are filled,
 * and values are read once, so a later connection does not change an open panel.
 */
#include "settings/VersionInfo.h"

#include <cstdio>

#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ToolService.h"

namespace {

// Parts 2, 3 and 4 holding 1, 0 and 12 give "1.0.12". Three ints of at most 11 characters, two
// dots and the terminator need 36 bytes, so 48 is enough.
std::string threeNumbers(const VersionCode& v) {
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d", v.part2, v.part3, v.part4);
    return text;
}

void show(engine::ui::Text* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

VersionInfo* VersionInfo::create() { return createWithCsb<VersionInfo>(kLayout); }

void VersionInfo::initUI() {
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);
    auto text = [this](const char* name) { return dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName(name, this)); };
    icon = KelTool::getNodeByName("icon", this);
    cc = text("cc");
    appName = text("appName");
    control = text("control");
    ccversion = text("ccversion");
    version = text("version");
    controlVersion = text("controlVersion");
    returnButton = KelTool::getNodeByName("return", this);
    if (returnButton) returnButton->setPosition(CommonManager::getInstance()->convertPos(returnButton->getPosition()));
}

void VersionInfo::initData() {
    CommonManager* common = CommonManager::getInstance();
    show(version, "v" + ToolService::getInstance()->getLocalVersionNumber());
    show(appName, common->getStringByName("AppName"));
    show(cc, common->getStringByName("set_version_control"));
    show(control, common->getStringByName("set_version_main"));
    // Both firmware labels get the fallback text first, so each later step that does not apply can
    // simply leave it standing.
    show(ccversion, common->getStringByName("set_version_null"));
    show(controlVersion, common->getStringByName("set_version_null"));
    if (!BlueService::getInstance()->getIsConnected()) return;
    show(ccversion, threeNumbers(common->getSysVersion()));
    const std::vector<DeviceInfo> devices = common->getDeviceList();
    // An empty list is possible even when connected, and front() must not be called on it; the
    // fallback text then stays beside a real controller version.
    if (!devices.empty()) show(controlVersion, threeNumbers(devices.front().version));
}

void VersionInfo::initClick() {
    BaseCsbLayer::initClick();
    if (auto* button = dynamic_cast<engine::ui::Widget*>(returnButton)) {
        button->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
            removeFromParentAndCleanup(true);
        });
    }
}
