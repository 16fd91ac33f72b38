/*
 * Builds a popup of colour swatches from the device list and passes the chosen one on. init fills
 * the page view once: offeredColors reduces the modules to a sorted set, and addSwatch places each
 * colour, opening a new page when the last is full. The colour travels as the tag of the tapped
 * button, which onClickColorItem hands to the drop list widget after marking the swatch. A touch
 * that ends on the layer itself closes the popup.
 */
#include "programming/workspace/ColorEdit.h"

#include <algorithm>
#include <cstdio>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "programming/workspace/DeviceColorTable.h"
#include "programming/workspace/EditorLayout.h"
#include "programming/workspace/ElementDropList.h"

ColorEdit* ColorEdit::create() { return engine::createObject<ColorEdit>(); }

ColorEdit::ColorEdit() = default;
ColorEdit::~ColorEdit() = default;

ElementDropList* ColorEdit::getDropListDelegate() const { return dropListDelegate_.get(); }

void ColorEdit::setDropListDelegate(ElementDropList* widget) { dropListDelegate_ = widget; }

// Sorting has to come first, since std::unique drops only neighbouring repeats: modules with
// colours 5, 2, 5 and 99 give 2, 5.
std::vector<int> ColorEdit::offeredColors(const std::vector<DeviceInfo>& modules) {
    std::vector<int> colours;
    for (const DeviceInfo& module : modules) {
        if (DeviceColorTable::hasColor(module.colorId)) colours.push_back(module.colorId);
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

bool ColorEdit::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visible.width, visible.height)) {
        dim->setOpacity(200);
        addChild(dim);
    }
    engine::Node* root = EditorLayout::addCentred(this, kLayout, ElementDropList::kColorEditName);
    if (!root) return false;
    if (auto* title = EditorLayout::find<engine::ui::Text>(root, "Text_1")) {
        title->setString(CommonManager::getInstance()->getStringByName("selectMotorColor"));
    }
    pageView_ = EditorLayout::find<engine::ui::PageView>(root, "PageView_1");
    const engine::Size page = root->getContentSize();
    // A layout without the page view still opens, only with no swatches; addSwatch relies on this
    // check and uses pageView_ untested.
    if (pageView_) {
        pageView_->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
        const std::vector<int> colours = offeredColors(CommonManager::getInstance()->getDeviceList());
        for (size_t n = 0; n < colours.size(); ++n) addSwatch(static_cast<int>(n), colours[n], page);
    }
    // Makes the listener for one arrow, with step as -1 or 1. The key sound plays even when there
    // is no page to turn to.
    const auto turner = [this](int step) {
        return [this, step](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            if (!pageView_) return;
            // Nine colours fill pages 0 to 2, so a target of -1 or 3 is ignored and the view does
            // not wrap round.
            const int target = pageView_->getCurrentPageIndex() + step;
            if (target >= 0 && target < static_cast<int>(pageView_->getItemCount())) pageView_->scrollToPage(target);
        };
    };
    // The root's own buttons: every swatch has a "Button_2" as well.
    if (auto* previous = root->getChildByName<engine::ui::Button>("Button_2")) previous->addClickEventListener(turner(-1));
    if (auto* next = root->getChildByName<engine::ui::Button>("Button_3")) next->addClickEventListener(turner(1));

    EditorLayout::listenTouches(this, true);
    return true;
}

// Must be called with n rising from 0 without gaps, because a page is made only when n is a
// multiple of four. Swatch 5 goes on page 1, in column 1.
void ColorEdit::addSwatch(int n, int colour, const engine::Size& page) {
    if (n % kSwatchesPerPage == 0) {
        engine::ui::Layout* sheet = engine::ui::Layout::create();
        sheet->setContentSize(page);
        pageView_->insertPage(sheet, n / kSwatchesPerPage);
    }
    engine::ui::Widget* sheet = pageView_->getItem(n / kSwatchesPerPage);
    engine::Node* swatch = engine::LayoutLoader::getInstance()->createNode(kSwatchLayout);
    if (!sheet || !swatch) return;
    auto* frame = swatch->getChildByName<engine::ui::Button>("Button_1");
    auto* plate = swatch->getChildByName<engine::ui::Button>("Button_2");
    auto* patch = swatch->getChildByName<engine::ui::ImageView>("Image_1");
    // The column spacing is 1.28 button widths; without a frame the width is 0 and all swatches of
    // a page share one x position.
    const float buttonWidth = frame ? frame->getContentSize().width : 0.0f;
    swatch->setPosition(page.width * 0.13f + static_cast<float>(n % kSwatchesPerPage) * 1.28f * buttonWidth,
                        page.height * 0.2f);
    char key[32];
    std::snprintf(key, sizeof key, "ColorName%d", colour);
    const engine::Color3B tint = DeviceColorTable::getColor(colour);
    for (engine::ui::Button* button : {frame, plate}) {
        if (!button) continue;
        // The touch has to pass through the button so that the page view behind can still be
        // dragged from a swatch.
        button->setSwallowTouches(false);
        button->addClickEventListener([this](engine::Ref* sender) { onClickColorItem(sender); });
        // Frame and plate carry the same tag, so a tap on either one names the same colour.
        button->setTag(colour);
        swatchButtons_.push_back(button);
    }
    if (plate) {
        plate->setTitleText(CommonManager::getInstance()->getStringByName(key));
        plate->setColor(tint);
    }
    if (patch) patch->setColor(tint);
    sheet->addChild(swatch);
}

void ColorEdit::onClickColorItem(engine::Ref* sender) {
    VoiceManager::getInstance()->playVoice(VOICE_SELECT, false);
    // All buttons are enabled again before the tapped pair is disabled, which leaves one swatch
    // marked at a time.
    for (engine::ui::Button* button : swatchButtons_) button->setEnabled(true);
    auto* tapped = dynamic_cast<engine::Node*>(sender);
    // The sender may be the frame or the plate; going through the parent reaches both.
    if (engine::Node* swatch = tapped ? tapped->getParent() : nullptr) {
        for (const char* name : {"Button_1", "Button_2"}) {
            if (auto* button = swatch->getChildByName<engine::ui::Button>(name)) button->setEnabled(false);
        }
    }
    if (ElementDropList* widget = dropListDelegate_.get()) widget->onClickColorItem(sender);
}

// Claiming the touch is what brings the matching onTouchEnded, where the popup closes.
bool ColorEdit::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ColorEdit::onTouchEnded(engine::Touch*, engine::Event*) { EditorLayout::close(this); }
