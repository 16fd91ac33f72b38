/*
 * Shows a web page in a pop-up and, in consent mode, asks for agreement once the page is there.
 * initUI creates the web view and hooks up its callbacks, so it must run before initOther, which
 * stores the mode and starts the load. The end of the load then leads to onPageLoaded, which reads
 * that mode, or to onLoadFailed. Missing layout nodes are skipped throughout.
 */
#include "ui/WebProp.h"

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/media/WebView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "settings/RegionLayer.h"
#include "ui/DialogFactory.h"
#include "ui/LayerMask.h"

namespace {

constexpr float kSpinnerStep = 0.13f;
constexpr float kSpinnerDegrees = 30.0f;
constexpr float kConsentLift = 100.0f;

void setButtonText(engine::Node* button, const std::string& text) {
    auto* tx = button ? dynamic_cast<engine::ui::Text*>(button->getChildByName("tx")) : nullptr;
    if (tx) tx->setString(text);
}

}  // namespace

WebProp* WebProp::create() { return createWithCsb<WebProp>(kLayout); }

// Null without a layout or without that child; the callers check for it.
engine::Node* WebProp::bg() const { return layoutRoot ? layoutRoot->getChildByName("bg") : nullptr; }

void WebProp::initUI() {
    setName(kName);
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    engine::Node* page = bg();
    engine::Node* loading = page ? page->getChildByName("Node_loading") : nullptr;
    if (engine::Node* spinner = loading ? loading->getChildByName("Image_2") : nullptr) {
        // The turn takes no time, so the spinner jumps 30 degrees after each pause: twelve steps,
        // about 1.56 s, make a full circle.
        spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kSpinnerStep), engine::RotateBy::create(0.0f, kSpinnerDegrees))));
    }
    webView = engine::WebView::create();
    if (!webView) return;
    webView->setContentSize(engine::Size(1300, 800));
    // Centred on its place, as the platform's web widget is.
    webView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    webView->setPosition(800, 600);
    webView->setName("web");
    // Drawn behind the page's other children, so the loading sign and the buttons stay on top.
    if (page) page->addChild(webView, -1);
    else addChild(webView, -1);
    webView->setOnDidFinishLoading([this](engine::WebView*, const std::string&) { onPageLoaded(); });
    webView->setOnDidFailLoading([](engine::WebView*, const std::string&) { onLoadFailed(); });
}

void WebProp::initClick() {
    auto* back = dynamic_cast<engine::ui::Button*>(getNodeByName("return"));
    if (!back) return;
    back->addClickEventListener([this](engine::Ref*) {
        VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
        removeFromParent();
    });
    // convertPos gets the position from the layout, so this must run once for a given layout
    // position.
    back->setPositionX(CommonManager::getInstance()->convertPos(back->getPosition()).x);
}

void WebProp::initOther(const std::string& title, const std::string& url, int value) {
    // Set before loadURL, because onPageLoaded decides by it whether to offer the choices.
    mode = value;
    if (auto* text = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) text->setString(title);
    if (webView) webView->loadURL(url);
    if (mode != kModeConsent) return;
    if (auto* back = dynamic_cast<engine::ui::Button*>(getNodeByName("return"))) {
        back->setVisible(false);
        back->setEnabled(false);
    }
    // The lift is relative: a second call in consent mode would raise the page by another 100.
    if (engine::Node* page = bg()) page->setPositionY(page->getPositionY() + kConsentLift);
}

// Can run again when a further page finishes loading; the loading node is gone by then and its
// lookup gives null.
void WebProp::onPageLoaded() {
    engine::Node* page = bg();
    if (engine::Node* loading = page ? page->getChildByName("Node_loading") : nullptr) loading->removeFromParent();
    if (mode != kModeConsent) return;
    if (engine::Node* choices = getNodeByName("Node_1")) choices->setVisible(true);
    CommonManager* common = CommonManager::getInstance();
    if (auto* ok = dynamic_cast<engine::ui::Button*>(getNodeByName("ok"))) {
        setButtonText(ok, common->getStringByName("agree"));
        ok->addClickEventListener([this](engine::Ref*) {
            // Held because removeFromParent may release the pop-up while its own click handler is
            // still running.
            engine::RefPtr<WebProp> keep(this);
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
            engine::UserDefault::getInstance()->setBoolForKey("isShowPrivacy", true);
            // The consent is already stored at this point, so it stands even if the chooser cannot
            // be made or no scene is running; the pop-up closes in those cases too.
            if (RegionLayer* chooser = RegionLayer::create()) {
                if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
                    CommonManager* manager = CommonManager::getInstance();
                    // Raising the shared counter first puts the chooser above dialogs placed with
                    // earlier values, and the next dialog that counts on goes above the chooser.
                    scene->addChild(chooser, ++manager->dialogZOrder);
                }
            }
            removeFromParent();
        });
    }
    if (auto* cancel = dynamic_cast<engine::ui::Button*>(getNodeByName("cancel"))) {
        setButtonText(cancel, common->getStringByName("disagree"));
        cancel->addClickEventListener([](engine::Ref*) { engine::Director::getInstance()->end(); });
    }
}

// Static and without a captured this, so the posted task still works if the pop-up has been closed
// before it runs.
void WebProp::onLoadFailed() {
    // May be called off the main thread: everything happens in the posted task.
    engine::Director::getInstance()->postToMainThread([] {
        CommonManager* common = CommonManager::getInstance();
        DialogFactory::getInstance()->showDialog(common->getStringByName("toast"), common->getStringByName("networkError"),
                                                 [](int) {}, nullptr, true, "dialog", "OK", "Cancel");
    });
}
