#pragma once

#include <string>

#include "engine/scene/Scene.h"

// The scene shown while no user is stored: sign-in with the Tolvex account, entry as a visitor,
// the user agreement and the privacy statement, and the privacy consent each time it is built.
// A sign-in that succeeds, or the visitor, replaces it with a new home scene.
class LoginScene : public engine::Scene {
public:
    static constexpr const char* kLayout = "csb/other/loginScene.csb";
    static constexpr const char* kAgreementPath = "HelpCenter/zan_user_agreement?language=";
    static constexpr const char* kPrivacyPath = "HelpCenter/zan_privacy_statement?language=";

    // The one way the login scene is built. Null (nothing kept) when init() fails.
    static LoginScene* build();

    // Stops the sounds and the music; false without the layout.
    bool init() override;
    void onEnter() override;
    bool initUI();
    void initClick();
    // What a sign-in result does (the visitor's way in is code 0).
    void loginError(int code);
    void onBackKey();

    // The language node shown for a language: 4 "Node_sp", 2 "Node_en", 1 "Node_hk", 3 "Node_ru",
    // anything else "Node_ch".
    static const char* languageNode(int language);
    // A help page: the region's web base, the path, the language code.
    static std::string helpAddress(const char* path, int language, int region);

    LoginScene() = default;

private:
    void openHelp(const char* event, const char* path);

    engine::Node* root_ = nullptr;
};
