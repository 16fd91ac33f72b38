/*
 * Lets the user switch between two server regions, each described by an Option constant that names
 * its own nodes and those of the other. initList sets the texts and listeners and marks the option
 * that matches CommonManager's region; pick stores a new region and moves the mark. The chosen
 * option's button is disabled and the other enabled, so a tap can only switch to the region not in
 * use.
 */
#include "settings/RegionLayer.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/DialogFactory.h"

namespace {

// The two constants mirror each other: what one lists as its own mark and button, the other lists
// as the other's. Both live for the whole program, so the click listeners can keep a pointer to
// them.
constexpr RegionLayer::Option kFirst{REGION_HK, "Image_1", "Image_2", "Button_1", "Button_2"};
constexpr RegionLayer::Option kSecond{REGION_RU, "Image_2", "Image_1", "Button_2", "Button_1"};

}  // namespace

RegionLayer* RegionLayer::create() { return createWithCsb<RegionLayer>(kLayout); }

RegionLayer::~RegionLayer() = default;

engine::Node* RegionLayer::child(const char* name) const {
    // Null before the layout is loaded as well as for an unknown name, so callers test the result.
    return layoutRoot ? layoutRoot->getChildByName(name) : nullptr;
}

void RegionLayer::initUI() {
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 3500, 1536)) {
        dim->setPositionX(-getPositionX());
        dim->setOpacity(180);
        addChild(dim, 0);
    }
    returnButton = dynamic_cast<engine::ui::Button*>(getNodeByName("return"));
    if (returnButton) returnButton->setTitleText(CommonManager::getInstance()->getStringByName("btn_ok"));
}

void RegionLayer::initList() {
    CommonManager* common = CommonManager::getInstance();
    if (auto* text = dynamic_cast<engine::ui::Text*>(child("Text_1"))) text->setString(common->getStringByName("regionSet1"));
    if (auto* text = dynamic_cast<engine::ui::Text*>(child("Text_2"))) text->setString(common->getStringByName("regionTip"));
    for (const Option* option : {&kFirst, &kSecond}) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child(option->button))) {
            button->setTitleText(common->getStringByName(option->region == REGION_HK ? "region1" : "region3"));
            button->addClickEventListener([this, option](engine::Ref*) { pick(*option); });
        }
    }
    showMarks(common->region == REGION_HK ? kFirst : kSecond);
}

// Shows the option's own mark, hides the other and disables the option's button.
void RegionLayer::showMarks(const Option& option) {
    if (engine::Node* mark = child(option.mark)) mark->setVisible(true);
    if (engine::Node* mark = child(option.otherMark)) mark->setVisible(false);
    if (auto* button = dynamic_cast<engine::ui::Button*>(child(option.button))) button->setEnabled(false);
}

void RegionLayer::pick(const Option& option) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    CommonManager* common = CommonManager::getInstance();
    common->setRegionType(option.region);
    common->loadingRegion();
    // Sent once the region is stored and loaded, since a listener may read it from CommonManager.
    getEventDispatcher()->dispatchCustomEvent("changeRegion");
    showMarks(option);
    // showMarks disables a button but enables none, so the one left behind is enabled here.
    // Picking the second option shows Image_2, hides Image_1, disables Button_2 and enables
    // Button_1.
    if (auto* other = dynamic_cast<engine::ui::Button*>(child(option.otherButton))) other->setEnabled(true);
}

void RegionLayer::initClick() {
    BaseCsbLayer::initClick();
    if (!returnButton) return;
    returnButton->addClickEventListener([this](engine::Ref*) {
        CommonManager* common = CommonManager::getInstance();
        // The dialog lives on the running scene and may outlive the chooser.
        engine::WeakPtr<RegionLayer> self(this);
        DialogFactory::getInstance()->showDialog(
            common->getStringByName("toast"), common->getStringByName("regionTip2"),
            [self](int answer) {
                // self is empty once the chooser has gone, and a late answer then does nothing.
                if (answer == 1 && self) self->removeFromParentAndCleanup(true);
            },
            this, false, "dialog", "OK", "Cancel");
    });
}
