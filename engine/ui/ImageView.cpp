/*
 * Shows one picture through a nine-slice sprite and keeps the widget's size and the sprite's size
 * in step. Loading runs one way: the sprite gets its texture, the picture's size becomes the
 * texture rectangle, the widget takes its content size, and onSizeChanged() hands that size back
 * to the sprite. Each init() goes through the same load.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Log.h"

namespace engine::ui {

ImageView* ImageView::create() { return createObject<ImageView>(); }

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    return createObject<ImageView>(file, type);
}

ImageView::ImageView() = default;

ImageView::~ImageView() = default;

bool ImageView::init() { return init(std::string()); }

bool ImageView::init(const std::string& file, TextureResType type) {
    // Made before Widget::init(), so a size change in there already finds a sprite.
    renderer_ = Scale9Sprite::create();
    if (!renderer_ || !Widget::init()) return false;
    renderer_->setScale9Enabled(false);
    ignoreContentAdaptWithSize(true);
    loadTexture(file, type);
    return true;
}

void ImageView::loadTexture(const std::string& file, TextureResType type) {
    if (type == TextureResType::PLIST) {
        log("ImageView: sprite-sheet frame \"%s\" is not supported; showing nothing", file.c_str());
        renderer_->setTexture(std::string());
    } else {
        renderer_->setTexture(file);
    }
    textureRect_ = Rect(Vec2(), renderer_->getOriginalSize());
    updateContentSizeFromRenderer();
    // Called outright, so a new picture is sized even when the content size came out the same.
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
    if (scale9Enabled_ == enabled) return;
    scale9Enabled_ = enabled;
    renderer_->setScale9Enabled(enabled);
    lockCustomSizeForScale9(enabled);
}

void ImageView::setCapInsets(const Rect& capInsets) { renderer_->setCapInsets(capInsets); }

void ImageView::onSizeChanged() {
    if (renderer_) renderer_->setContentSize(getContentSize());
}

Size ImageView::getVirtualRendererSize() const { return renderer_ ? renderer_->getOriginalSize() : Size::ZERO; }

}  // namespace engine::ui
