/*
 * Holds references to the sub-items and has at most one of them, the one at selectedIndex_, as its
 * child. Changing the index calls show(), which swaps the child and resizes the toggle to it.
 * Press and release looks are passed on to the shown item, while only the toggle's own callback is
 * run by activate().
 */
#include "engine/ui/MenuItemToggle.h"

namespace engine::ui {

MenuItemToggle* MenuItemToggle::create() { return createObject<MenuItemToggle>(); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) { return createWithCallback(nullptr, {item}); }

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, std::initializer_list<MenuItem*> items) {
    return createWithCallback(std::move(callback), std::vector<MenuItem*>(items));
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new (std::nothrow) MenuItemToggle();
    if (toggle && toggle->initWithCallback(std::move(callback), items)) {
        toggle->autorelease();
        return toggle;
    }
    delete toggle;
    return nullptr;
}

MenuItemToggle::MenuItemToggle() = default;

MenuItemToggle::~MenuItemToggle() = default;

bool MenuItemToggle::init() { return initWithCallback(nullptr, {}); }

bool MenuItemToggle::initWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items) {
        if (item) subItems_.emplace_back(item);
    }
    selectedIndex_ = 0;
    show();
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    subItems_.emplace_back(item);
    // The index is 0 from the start, so the first item becomes the current one on arrival; later
    // ones wait their turn.
    if (subItems_.size() == 1) show();
}

std::vector<MenuItem*> MenuItemToggle::getSubItems() const {
    std::vector<MenuItem*> items;
    for (const auto& item : subItems_) items.push_back(item.get());
    return items;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    // Setting the index already in use is a no-op, which saves taking the child out and adding it
    // back.
    if (index >= subItems_.size() || index == selectedIndex_) return;
    selectedIndex_ = index;
    show();
}

void MenuItemToggle::show() {
    for (const auto& item : subItems_) {
        // Items out of sight have no parent here; the references in subItems_ keep them alive
        // between turns.
        if (item->getParent() == this) removeChild(item.get(), false);
    }
    MenuItem* current = getSelectedItem();
    if (!current) {
        setContentSize(Size::ZERO);
        return;
    }
    // A sub-item may still sit under another node, and it must leave that parent before it is
    // added here.
    if (current->getParent()) current->removeFromParentAndCleanup(false);
    const Size& size = current->getContentSize();
    setContentSize(size);
    // Menu items are anchored in the middle, so half the size makes the child fill the toggle: an
    // 80 by 40 item goes to (40, 20).
    current->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(current);
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    RefPtr<MenuItemToggle> keep(this);
    // With three items and index 2, (2 + 1) % 3 gives 0. A single item stays at index 0 and the
    // callback still runs. The check for an empty list avoids a remainder by zero.
    if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned int>(subItems_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* current = getSelectedItem()) current->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* current = getSelectedItem()) current->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items are changed too, so that each has the right look when its turn comes.
    for (const auto& item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine::ui
