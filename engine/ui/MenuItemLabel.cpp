/*
 * Wraps one node as the item's child and keeps the item's size equal to it, so that touches are
 * tested against what is shown. Disabling swaps the node's colour and enabling restores the one
 * saved before.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/scene/Label.h"

namespace engine::ui {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new (std::nothrow) MenuItemLabel();
    if (item && item->initWithLabel(label, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemLabel::MenuItemLabel() = default;

MenuItemLabel::~MenuItemLabel() = default;

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label_) removeChild(label_, true);
    label_ = nullptr;
    // A node that already has a parent is refused, as null is: the old label is gone by then, and
    // the item stays empty with no size.
    if (!label || label->getParent()) {
        setContentSize(Size::ZERO);
        return;
    }
    label_ = label;
    enabledColor_ = label->getColor();
    label_->setAnchorPoint(Vec2::ZERO);
    label_->setPosition(Vec2::ZERO);
    addChild(label_);
    setContentSize(label_->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    auto* label = dynamic_cast<Label*>(label_);
    if (!label) return;
    label->setString(text);
    // New text changes the label's size, and the item has to follow or its touch area would be
    // stale.
    setContentSize(label->getContentSize());
}

std::string MenuItemLabel::getString() const {
    auto* label = dynamic_cast<Label*>(label_);
    return label ? label->getString() : std::string();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this return a second disabling would save the disabled colour as the enabled one: a
    // white label turns 126 grey, the repeat would store 126, and enabling would never bring white
    // back.
    if (enabled == isEnabled()) return;
    if (label_) {
        if (!enabled) enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine::ui
