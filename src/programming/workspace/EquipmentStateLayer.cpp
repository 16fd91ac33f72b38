/*
 * Builds the direction chooser from its layout and passes each accepted tap straight to the
 * parameter widget. init gives the four buttons their direction as tag, and onClickRadioButton
 * reads it back to pick the icon's turn, move the marker and write the value. The "ok" button only
 * closes the layer, as the choice has been written by then.
 */
#include "programming/workspace/EquipmentStateLayer.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/workspace/EditorLayout.h"
#include "programming/workspace/ElementDropList.h"

namespace {

// The icon's turn by direction: forward and back about the x axis, left and right about the y axis.
const engine::Vec3 kTurns[] = {{-45, 0, 0}, {45, 0, 0}, {0, -45, 0}, {0, 45, 0}};

}  // namespace

EquipmentStateLayer* EquipmentStateLayer::create() { return engine::createObject<EquipmentStateLayer>(); }

EquipmentStateLayer::EquipmentStateLayer() = default;
EquipmentStateLayer::~EquipmentStateLayer() = default;

ElementDropList* EquipmentStateLayer::getDropListDelegate() const { return dropListDelegate_.get(); }

void EquipmentStateLayer::setDropListDelegate(ElementDropList* widget) { dropListDelegate_ = widget; }

bool EquipmentStateLayer::init() {
    if (!engine::Layer::init() || !EditorLayout::addMask(this)) return false;
    engine::Node* root = EditorLayout::addCentred(this, kLayout, ElementDropList::kEquipmentStateName);
    if (!root) return false;
    marker_ = KelTool::getNodeByName("Image_1", root);
    if (auto* ok = EditorLayout::find<engine::ui::Button>(root, "ok")) {
        ok->addClickEventListener([this](engine::Ref*) { EditorLayout::close(this); });
    }
    for (int direction = 0; direction < 4; ++direction) {
        // The layout counts from 1 and directions from 0, so Button_1 gets tag 0 and Button_4 gets
        // tag 3. A missing button is skipped and the others still work.
        auto* button = EditorLayout::find<engine::ui::Button>(root, "Button_" + std::to_string(direction + 1));
        if (!button) continue;
        button->setTag(direction);
        button->addClickEventListener([this](engine::Ref* sender) { onClickRadioButton(sender); });
    }
    if (auto* title = EditorLayout::find<engine::ui::Text>(root, "title")) {
        title->setString(CommonManager::getInstance()->getStringByName("equipmentDirection"));
        title->setFontSize(EditorLayout::fontSize(65.0f, 45.0f));
    }
    return true;
}

void EquipmentStateLayer::onClickRadioButton(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int direction = button->getTag();
    engine::Node* icon = button->getChildByName("icon");
    // Leaving here drops the whole tap, sound and write-back included, so turns never overlap on
    // one icon.
    if (icon && icon->getNumberOfRunningActions() > 0) return;
    VoiceManager::getInstance()->playVoice(VOICE_SELECT, false);
    if (icon && direction >= 0 && direction < 4) {
        auto* turn = engine::RotateBy::create(kTurnSeconds, kTurns[direction]);
        // The turn and its reverse cancel out, so the icon ends as it began after twice
        // kTurnSeconds, 1 s in all.
        icon->runAction(engine::Sequence::create(turn, turn->reverse()));
    }
    if (marker_) marker_->setPosition(button->getPosition());
    // The widget is held weakly and may be gone, so it is checked at each tap.
    if (ElementDropList* widget = dropListDelegate_.get()) widget->onClickEquipmentStateItem(direction);
}
