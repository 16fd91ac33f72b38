/*
 * Builds the login screen, wires its buttons and turns sign-in answers into a scene change or a
 * message. init stops the sounds, loads the layout into root_ and then runs initClick, which
 * searches root_ for the buttons. The sign-in button passes the provider's code to loginError and
 * the visitor button calls it directly with 0, so both ways in share one path to the home scene.
 * Help pages and the consent are overlays added to this scene, and the back key does nothing while
 * one of them or the exit dialog is found.
 */
#include "shell/LoginScene.h"

#include <new>

#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "platform/DataTolstatService.h"
#include "platform/LoginService.h"
#include "shell/ExitDialog.h"
#include "shell/MainMenuScene.h"
#include "shell/SceneBuild.h"
#include "ui/DialogFactory.h"
#include "ui/WebProp.h"

namespace {

// Indexed by language number, in step with languageNode: 0 ch, 1 hk, 2 en, 3 ru, 4 sp.
const char* const kLanguageCodes[] = {"ch", "hk", "en", "ru", "sp"};

// Title text, centred across the button and moved 40 points left.
void title(engine::ui::Button* button, const char* key) {
    if (!button) return;
    button->setTitleText(CommonManager::getInstance()->getStringByName(key));
    engine::Label* label = button->getTitleLabel();
    if (!label) return;
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->setPositionX(label->getPositionX() - 40.0f);
}

void showRefusal(const char* key) {
    CommonManager* common = CommonManager::getInstance();
    DialogFactory::getInstance()->showDialog(common->getStringByName("toast"), common->getStringByName(key), nullptr,
                                             nullptr, true, "dialog");
}

}  // namespace

LoginScene* LoginScene::build() { return finishSceneBuild(new (std::nothrow) LoginScene()); }

bool LoginScene::init() {
    // Done before anything can fail, so the sounds are stopped even when init returns false.
    VoiceManager::getInstance()->stopAllVoice();
    engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    if (!engine::Scene::init()) return false;
    if (!initUI()) return false;
    initClick();
    return true;
}

void LoginScene::onEnter() {
    DataTolstatService::getInstance()->recordPage("login");
    engine::Scene::onEnter();
}

bool LoginScene::initUI() {
    root_ = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!root_) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root_->setPosition(visible.width / 2, visible.height / 2);
    addChild(root_);
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(root_->getChildByName("title"))) {
        // Makes the widget take the size of the picture loaded next instead of the size given in
        // the layout.
        picture->ignoreContentAdaptWithSize(true);
        picture->loadTexture(CommonManager::getInstance()->getResByName("ui/login/login_title"));
    }
    return true;
}

const char* LoginScene::languageNode(int language) {
    switch (language) {
    case 4: return "Node_sp";
    case 2: return "Node_en";
    case 1: return "Node_hk";
    case 3: return "Node_ru";
    default: return "Node_ch";
    }
}

std::string LoginScene::helpAddress(const char* path, int language, int region) {
    // A number outside 0 to 4 falls back to "ch", matching the default of languageNode. Language 2
    // with kPrivacyPath gives the region's base followed by a path ending in "language=en".
    const char* code = language >= 0 && language <= 4 ? kLanguageCodes[language] : kLanguageCodes[0];
    return AppSettings::getInstance()->getHelpWebBase(region) + path + code;
}

void LoginScene::initClick() {
    CommonManager* common = CommonManager::getInstance();
    auto* signIn = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("tol", root_));
    auto* visitor = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("qq", root_));
    title(signIn, "tolLogin");
    title(visitor, "tourists login");

    engine::Node* help = KelTool::getNodeByName(languageNode(common->language), root_);
    if (help) help->setVisible(true);
    // Looked up inside the language node, so the listeners land on the buttons of the node just
    // made visible. Without that node both stay null and neither page gets a listener.
    auto* agreement = help ? dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("userBtn", help)) : nullptr;
    auto* privacy = help ? dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("priBtn", help)) : nullptr;

    if (signIn) {
        signIn->addClickEventListener([this](engine::Ref*) {
            DataTolstatService::getInstance()->recordCalculateEvent("login_btn", LOGIN_TOLVEX);
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            // The provider may answer after the scene has gone (replaced by the home).
            engine::WeakPtr<LoginScene> self(this);
            LoginService::getInstance()->loginSdk(LOGIN_TOLVEX, [self](int code) {
                if (LoginScene* scene = self.get()) scene->loginError(code);
            });
        });
    }
    if (visitor) visitor->addClickEventListener([this](engine::Ref*) { loginError(0); });
    if (agreement) {
        agreement->addClickEventListener([this](engine::Ref*) { openHelp("login_agreement_btn", kAgreementPath); });
    }
    if (privacy) {
        privacy->addClickEventListener([this](engine::Ref*) { openHelp("login_privacy_btn", kPrivacyPath); });
    }

    // Consent on every build; the stored consent is not asked.
    if (WebProp* consent = WebProp::create()) {
        consent->initOther("", helpAddress(kPrivacyPath, common->language, common->region), WebProp::kModeConsent);
        addChild(consent);
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
        if (key == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKey();
    };
    keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    // Tied to this scene in the scene graph, so the listener goes when the scene does and the
    // captured this stays valid while it can fire.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void LoginScene::openHelp(const char* event, const char* path) {
    DataTolstatService::getInstance()->recordCountEvent(event);
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    WebProp* page = WebProp::create();
    if (!page) return;
    CommonManager* common = CommonManager::getInstance();
    // Language and region are read at the tap, not when the listener was set. Mode 0 sets this
    // page apart from the consent that initClick opens.
    page->initOther("", helpAddress(path, common->language, common->region), 0);
    addChild(page);
}

// Code 0 leads to the home scene, -1, 2 and 4 show the general refusal, and 3 shows the network
// one. Any other code is recorded and otherwise ignored, which leaves the user on this scene.
void LoginScene::loginError(int code) {
    DataTolstatService::getInstance()->recordCalculateEvent("loginCode", code);
    switch (code) {
    case 0: {
        // A doubled answer finds the home on its way already.
        if (dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getNextScene())) return;
        MainMenuScene* home = MainMenuScene::build();
        // Without a home the login scene stays, so the user is not left without a screen.
        if (!home) {
            engine::log("LoginScene::loginError: the home scene cannot be built");
            return;
        }
        // The switch happens later than this call, which is why the getNextScene check above can
        // find a home already waiting and avoid building a second one.
        engine::Director::getInstance()->replaceScene(home);
        break;
    }
    case -1:
    case 2:
    case 4: showRefusal("LoginError"); break;
    case 3: showRefusal("networkError"); break;
    default: break;
    }
}

void LoginScene::onBackKey() {
    // Without this check a repeated press would call ExitDialog::show again. The next one keeps
    // the dialog from opening over a help page or the consent.
    if (getChildByName(ExitDialog::kName)) return;
    if (KelTool::getNodeByName(WebProp::kName, this)) return;
    ExitDialog::show();
}
