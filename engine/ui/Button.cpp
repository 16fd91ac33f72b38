/*
 * Runs a push button from up to three nine-slice renderers and a title label. The normal renderer
 * and the title are made in init, while the pressed and disabled ones are made by extraRenderer on
 * first need and given the button's current settings. Loading a picture goes through loadInto,
 * then onSizeChanged spreads the button's size over the renderers that exist and centres the
 * title. Setters that touch all looks therefore skip empty slots and record their value for
 * renderers made later.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"

namespace engine::ui {

Button* Button::create() { return createObject<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createObject<Button>(normal, pressed, disabled, type);
}

Button::Button() = default;

Button::~Button() = default;

bool Button::init() { return init(std::string(), std::string(), std::string()); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    // The renderer and the title must exist before Widget::init and the calls below, because
    // onSizeChanged uses title_ unchecked as soon as normal_ is set.
    normal_ = Scale9Sprite::create();
    title_ = Label::create();
    if (!normal_ || !title_ || !Widget::init()) return false;
    normal_->setScale9Enabled(false);
    title_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    ignoreContentAdaptWithSize(true);
    loadTextures(normal, pressed, disabled, type);
    setTouchEnabled(true);
    return true;
}

void Button::loadInto(Scale9Sprite* renderer, const std::string& file, TextureResType type) {
    // Frames from a sprite sheet are logged and clear the picture, so the renderer does not go on
    // showing its previous one.
    if (type == TextureResType::PLIST && !file.empty()) {
        log("Button: sprite-sheet frame \"%s\" is not supported; showing nothing", file.c_str());
        renderer->setTexture(std::string());
    } else {
        renderer->setTexture(file);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    // The three loads below, with the size brought up to date once at the end.
    loadInto(normal_.get(), normal, type);
    // An empty name still has to reach a renderer that exists, to clear its old picture; without
    // one there is nothing to clear and none is made.
    if (pressed_ || !pressed.empty()) loadInto(getRendererClicked(), pressed, type);
    if (disabled_ || !disabled.empty()) loadInto(getRendererDisabled(), disabled, type);
    updateContentSizeFromRenderer();
    onSizeChanged();
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    loadInto(normal_.get(), file, type);
    updateContentSizeFromRenderer();
    // Called directly so that the renderers are given the button's size even when the new picture
    // leaves that size as it was.
    onSizeChanged();
}

// An empty name on a renderer not made yet leaves it as it would be: empty.
void Button::loadTexturePressed(const std::string& file, TextureResType type) {
    if (pressed_ || !file.empty()) loadInto(getRendererClicked(), file, type);
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    if (disabled_ || !file.empty()) loadInto(getRendererDisabled(), file, type);
    onSizeChanged();
}

const std::string& Button::getPressedFile() const {
    // A lasting empty string lets the getter return a reference without making the renderer just
    // to ask its name.
    static const std::string none;
    return pressed_ ? pressed_->getFileName() : none;
}

const std::string& Button::getDisabledFile() const {
    static const std::string none;
    return disabled_ ? disabled_->getFileName() : none;
}

Scale9Sprite* Button::extraRenderer(RefPtr<Scale9Sprite>& slot) const {
    if (slot) return slot.get();
    slot = Scale9Sprite::create();
    if (!slot) return nullptr;
    // What the button did to all its renderers so far, on a renderer without a picture.
    slot->setScale9Enabled(scale9Enabled_);
    // Later size changes arrive through onSizeChanged, but a renderer made now has missed the
    // earlier ones.
    slot->setContentSize(getContentSize());
    if (capInsets_) slot->setCapInsets(*capInsets_);
    return slot.get();
}

void Button::setScale9Enabled(bool enabled) {
    if (scale9Enabled_ == enabled) return;
    scale9Enabled_ = enabled;
    for (Scale9Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (r) r->setScale9Enabled(enabled);
    }
    lockCustomSizeForScale9(enabled);
}

void Button::setCapInsets(const Rect& capInsets) {
    // Kept so that extraRenderer can give the same insets to a renderer made after this call.
    capInsets_ = capInsets;
    for (Scale9Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (r) r->setCapInsets(capInsets);
    }
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    // The title decides the button's size only while there is no normal picture, so with one the
    // new text needs no resize. The text is set first because the size is measured from it.
    if (normal_->getFileName().empty()) updateContentSizeFromRenderer();
}

void Button::setTitleFontSize(float size) {
    title_->setFontSize(size);
    if (normal_->getFileName().empty()) updateContentSizeFromRenderer();
}

// The given colour has no alpha, so the title keeps its own: alpha 128 with a new red gives (255,
// 0, 0, 128).
void Button::setTitleColor(const Color3B& color) { title_->setTextColor(Color4B(color, title_->getTextColor().a)); }

Scale9Sprite* Button::getVirtualRenderer() {
    switch (getDisplayState()) {
        case DisplayState::DISABLED:
            // A look without a picture falls back to the normal renderer, even if its own renderer
            // has been made.
            return showsPicture(disabled_) ? disabled_.get() : normal_.get();
        case DisplayState::PRESSED:
            return showsPicture(pressed_) ? pressed_.get() : normal_.get();
        case DisplayState::NORMAL:
            break;
    }
    return normal_.get();
}

Size Button::getVirtualRendererSize() const {
    if (!normal_) return Size::ZERO;
    if (!normal_->getFileName().empty()) return normal_->getOriginalSize();
    // Without a picture the button is as big as its title.
    return title_ ? title_->getContentSize() : Size::ZERO;
}

void Button::onSizeChanged() {
    if (!normal_) return;
    const Size& size = getContentSize();
    for (Scale9Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (r) r->setContentSize(size);
    }
    // The title is placed by hand since it is not a child: a 120 x 40 button puts it at (60, 20).
    title_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace engine::ui
