#pragma once

#include <string>

#include "core/FirmwareModule.h"
#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

// The settings screen over the home scene: tabs for sound, firmware update, language, region,
// about and help, one panel each, and a return button. It sends the server's version check while
// it is built, so the upgrade buttons see the server's offers, and sets its texts again on
// "changeLanguage" and "changeRegion". Modal. No factory: the opener allocates it, runs init(),
// deletes it when that fails and adds it to the home scene.
//
// A stored language or region outside its table shows the first entry's texts.
class SettingLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "res/csb/set/setting.csb";
    static constexpr const char* kMenuAnimation = "menu_animation0";
    static constexpr const char* kSoundOn = "res/ui/setting/voice/set_Sound settings_on.png";
    static constexpr const char* kSoundOff = "res/ui/setting/voice/set_Sound settings_off.png";
    // The help pages under the region's web base; the language code follows.
    static constexpr const char* kPrivacyPath = "HelpCenter/zan_privacy_statement?language=";
    static constexpr const char* kAgreementPath = "HelpCenter/zan_user_agreement?language=";

    SettingLayer() = default;
    ~SettingLayer() override;
    void onEnter() override;
    void onExit() override;
    // The layer's init, the version check, initUI and initClick; false without the layout.
    bool init() override;

    void initUI();
    // Every text and font size, for the current language and region.
    void initData();
    void initClick();

    void hideVoice(bool hide);
    void hideUpgrade(bool hide);
    void hideLanguage(bool hide);
    void hideRegion(bool hide);
    void hideAboutus(bool hide);
    void hideHelp(bool hide);
    // Adds the firmware update of `module` to the running scene.
    void firmwareUpgrade(FirmwareModule module);

    engine::Node* getRoot() const { return root; }
    // The help page's address for a region and language (either outside its table counts as the
    // first entry).
    static std::string helpAddress(const char* path, int language, int region);

private:
    engine::Node* find(const std::string& name) const;
    // A direct child of the named node.
    engine::Node* childOf(const char* parent, const char* name) const;
    void setText(engine::Node* node, const std::string& key) const;
    void showPanel(const char* tab, const char* panel, bool hide);
    void showTab(int index);
    void setKnob(const char* row, bool on);
    void upgrade(const char* event, FirmwareModule module, const char* refusalKey);
    void openPage(const char* event, const char* path);
    void resetGuides();

    engine::Node* root = nullptr;
};
