/*
 * Builds the language chooser on a loaded layout and applies a pick. initUI has to run first,
 * since it looks up the list and the return button that the other steps use; initList then fills
 * the list row by row with buttons from createItem. A tap goes to pick, which updates
 * CommonManager, sends the event and calls initList again, so the marked button follows
 * CommonManager's language and not a copy kept here.
 */
#include "settings/LanguageLayer.h"

#include "core/AppConstants.h"
#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

constexpr float kItemWidth = 720.0f;
constexpr float kRowHeight = 260.0f;
constexpr float kNarrowRow = 1648.0f;
constexpr float kWideRow = 2260.0f;
const engine::Color4B kLabelColour(203, 165, 144, 255);
const engine::Color4B kChosenColour(138, 101, 80, 255);

}  // namespace

LanguageLayer* LanguageLayer::create() { return createWithCsb<LanguageLayer>(kLayout); }

LanguageLayer::~LanguageLayer() = default;

void LanguageLayer::initUI() {
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 3500, 1536)) {
        // Cancels the layer's own x offset, so the dimming does not shift with the layer.
        dim->setPositionX(-getPositionX());
        dim->setOpacity(178);
        addChild(dim, 0);
    }
    list = dynamic_cast<engine::ui::ListView*>(getNodeByName("choiceList"));
    returnButton = dynamic_cast<engine::ui::Button*>(getNodeByName("return"));
    if (returnButton) {
        const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
        // The shift is zero at a visible width of 2048; at 2436 the button moves 194 to the left.
        returnButton->setPositionX(returnButton->getPositionX() - (visibleWidth / 2 - 1024.0f));
    }
}

void LanguageLayer::initList() {
    if (!list) return;
    list->removeAllItems();
    list->setScrollBarEnabled(false);
    float width = engine::Director::getInstance()->getVisibleSize().width - 400.0f;
    int columns = 2;
    // Three columns need a visible width of at least 2660, as 400 has already been taken off.
    if (width >= kWideRow) {
        list->setContentSize(engine::Size(2348, 1220));
        width = kWideRow;
        columns = 3;
    }
    const float rowWidth = width < kWideRow ? kNarrowRow : width;
    // Rounds up: four languages make two rows with two columns, and also with three, where the
    // second row holds one button.
    const int rows = (kOffered + columns - 1) / columns;
    for (int r = 0; r < rows; ++r) {
        auto* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(rowWidth, kRowHeight));
        row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        bool filled = false;
        for (int c = 0; c < columns; ++c) {
            const int index = columns * r + c;
            if (index >= kOffered) break;
            engine::ui::Button* item = createItem(index);
            if (!item) continue;
            // Spreads the spare space between the buttons, so the outer ones touch the row's
            // edges. With two columns the gap is 1648 - 1440 = 208 and the centres are 360 and
            // 1288; with three it is 100 / 2 = 50, giving 360, 1130 and 1900.
            const float x = static_cast<float>(c) * (rowWidth - kItemWidth * static_cast<float>(columns)) /
                                static_cast<float>(columns - 1) +
                            (static_cast<float>(c) + 0.5f) * kItemWidth;
            item->setPosition(x, kRowHeight / 2);
            row->addChild(item);
            filled = true;
        }
        if (filled) list->pushBackCustomItem(row);
    }
}

engine::ui::Button* LanguageLayer::createItem(int index) {
    // Checked before index reaches languageKeys.
    if (index < 0 || index >= kLanguageCount) return nullptr;
    auto* item = engine::ui::Button::create(kItem, kItemChosen, kItemChosen);
    if (!item) return nullptr;
    item->setName("language" + std::to_string(index));
    auto* label = engine::Label::createWithTTF(CommonManager::getInstance()->getStringByName(languageKeys[index]), kFont, 50);
    if (label) {
        label->setTextColor(kLabelColour);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(360, 85);
        item->addChild(label);
    }
    // index is copied because the tap comes after createItem has returned.
    item->addClickEventListener([this, index](engine::Ref*) { pick(index); });
    if (index == CommonManager::getInstance()->language) {
        if (label) label->setTextColor(kChosenColour);
        item->setEnabled(false);
    }
    return item;
}

void LanguageLayer::pick(int index) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    CommonManager* common = CommonManager::getInstance();
    common->setLangueType(static_cast<LangueType>(index));
    common->loadingLangue();
    // Sent after the reload, so listeners that set their texts now read the new strings. The
    // rebuild comes last because it removes the tapped button.
    getEventDispatcher()->dispatchCustomEvent("changeLanguage");
    initList();
}

void LanguageLayer::initClick() {
    BaseCsbLayer::initClick();
    if (!returnButton) return;
    returnButton->addClickEventListener([this](engine::Ref*) {
        VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
        removeFromParentAndCleanup(true);
    });
}
