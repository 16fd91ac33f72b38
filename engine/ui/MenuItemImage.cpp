/*
 * Keeps three sprites as children for the whole life of the item and makes one of them visible at
 * a time. Changes of picture, pressed state or enabled state end in updateShown(), which asks
 * getShownImage() for the choice and hides the other two. initWithFiles() must have run before a
 * picture is set or asked for, as it creates the sprites.
 */
#include "engine/ui/MenuItemImage.h"

namespace engine::ui {

MenuItemImage* MenuItemImage::create() { return createObject<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithFiles(normal, selected, disabled, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImage::MenuItemImage() = default;

MenuItemImage::~MenuItemImage() = default;

// Goes through initWithFiles() with empty names so that the three sprites exist even when there is
// no picture yet.
bool MenuItemImage::init() { return initWithFiles(std::string(), std::string(), std::string(), nullptr); }

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    Scale9Sprite* n = Scale9Sprite::create();
    Scale9Sprite* s = Scale9Sprite::create();
    Scale9Sprite* d = Scale9Sprite::create();
    if (!n || !s || !d || !initWithCallback(std::move(callback))) return false;
    normal_ = n;
    selectedImage_ = s;
    disabledImage_ = d;
    for (Scale9Sprite* image : {n, s, d}) {
        image->setScale9Enabled(false);
        // With its anchor at the lower left corner, a sprite as big as the item covers it exactly.
        image->setAnchorPoint(Vec2::ZERO);
        addChild(image);
    }
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setNormalImage(normal);
    return true;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_->setTexture(file);
    // The sprite has just taken its size from the new picture, unless a size was set on it, so the
    // item must copy it after setTexture().
    setContentSize(normal_->getContentSize());
    updateShown();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selectedImage_->setTexture(file);
    updateShown();
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    disabledImage_->setTexture(file);
    updateShown();
}

Scale9Sprite* MenuItemImage::getShownImage() const {
    if (!isEnabled() && !disabledImage_->getFileName().empty()) return disabledImage_;
    // Asking for isEnabled() here too means that an item disabled while pressed, with no disabled
    // picture, falls back to the normal one.
    if (isEnabled() && isSelected() && !selectedImage_->getFileName().empty()) return selectedImage_;
    return normal_;
}

void MenuItemImage::updateShown() {
    // The state setters can be called before the sprites exist, and getShownImage() would read
    // through null.
    if (!normal_ || !selectedImage_ || !disabledImage_) return;
    Scale9Sprite* shown = getShownImage();
    for (Scale9Sprite* image : {normal_, selectedImage_, disabledImage_}) image->setVisible(image == shown);
}

void MenuItemImage::selected() {
    // The base stores the state first, since updateShown() reads it back through isSelected().
    MenuItem::selected();
    updateShown();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShown();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShown();
}

}  // namespace engine::ui
