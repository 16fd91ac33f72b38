/*
 * Holds a picture, either a whole texture or a sprite frame, together with four insets that mark
 * off its centre rectangle. Both ways of setting a picture meet in setPicture(), which also sizes
 * the node to the picture until a size is given through setContentSize(). The insets are distances
 * from the picture's edges and setCapInsets() works them out from its original size, so the
 * picture has to be set first.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine::ui {

namespace {

// The cache resolves the name; one that resolves nowhere gives a logged, empty picture.
Texture2D* loadPicture(const std::string& file) { return Director::getInstance()->getTextureCache()->addImage(file); }

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createObject<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && sprite->initWithFile(file, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && sprite->initWithSpriteFrame(frame, capInsets)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Scale9Sprite::~Scale9Sprite() = default;

bool Scale9Sprite::init() { return Node::init(); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!init()) return false;
    setTexture(file);
    // A rectangle with neither width nor height, such as the Rect::ZERO passed by create(), means
    // that no insets were given, and they are left alone.
    if (capInsets.size.width > 0.0f || capInsets.size.height > 0.0f) setCapInsets(capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    if (capInsets.size.width > 0.0f || capInsets.size.height > 0.0f) setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setTexture(const std::string& file) {
    if (file.empty()) {
        // An empty name takes the picture away and never reaches the texture cache.
        setPicture(nullptr, nullptr, file);
        return;
    }
    setPicture(loadPicture(file), nullptr, file);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Unlike an empty file name, a null frame leaves the present picture in place.
    if (!frame) return;
    Texture2D* texture = frame->getTexture();
    setPicture(texture, frame, texture ? texture->getPath() : std::string());
}

void Scale9Sprite::setPicture(Texture2D* texture, SpriteFrame* frame, const std::string& file) {
    // `file` may be the path of the texture shown so far: keep that alive until done.
    RefPtr<Texture2D> previous = texture_;
    texture_ = texture;
    frame_ = frame;
    // When the name equals the texture's own path it is not stored a second time; the flag records
    // that the texture has it. Without a texture the flag is false and the name is kept in file_.
    nameIsTexturePath_ = texture && file == texture->getPath();
    if (nameIsTexturePath_) {
        file_.clear();
    } else {
        file_ = file;
    }
    // Node's version is called directly, because this class's own setContentSize() would set
    // sizeSet_ and the node would stop following later pictures.
    if (!sizeSet_) Node::setContentSize(getOriginalSize());
}

bool Scale9Sprite::hasPicture() const { return texture_ && texture_->hasPicture(); }

Size Scale9Sprite::getOriginalSize() const {
    // The frame is asked first, since it may cover only a part of its texture, whose full size
    // would be too big.
    if (frame_) return frame_->getOriginalSize();
    return texture_ ? texture_->getContentSize() : Size::ZERO;
}

void Scale9Sprite::setContentSize(const Size& size) {
    // From now on a change of picture leaves the size alone, until resetToOriginalSize() clears
    // the flag.
    sizeSet_ = true;
    Node::setContentSize(size);
}

void Scale9Sprite::resetToOriginalSize() {
    sizeSet_ = false;
    Node::setContentSize(getOriginalSize());
}

// For a 100 by 50 picture and a centre at (20, 10) sized 60 by 30, the insets are left 20, top 10,
// right 100 - 80 = 20 and bottom 50 - 40 = 10. The rectangle's y is measured from the top. Edges
// lying outside the picture give 0, not a negative inset.
void Scale9Sprite::setCapInsets(const Rect& centre) {
    Size original = getOriginalSize();
    insetLeft_ = std::max(0.0f, centre.getMinX());
    insetTop_ = std::max(0.0f, centre.getMinY());
    insetRight_ = std::max(0.0f, original.width - centre.getMaxX());
    insetBottom_ = std::max(0.0f, original.height - centre.getMaxY());
}

Rect Scale9Sprite::getCapInsets() const {
    Size original = getOriginalSize();
    // Rebuilds the rectangle from the insets and the present picture. Insets survive a change of
    // picture, so they may be too wide for a smaller one: 20 and 20 in a width of 30 would give
    // -10, and 0 is returned.
    return {insetLeft_, insetTop_, std::max(0.0f, original.width - insetLeft_ - insetRight_),
            std::max(0.0f, original.height - insetTop_ - insetBottom_)};
}

// The single setters only rule out negative values; an inset is not compared with the picture's
// size or the opposite inset.
void Scale9Sprite::setInsetLeft(float inset) { insetLeft_ = std::max(0.0f, inset); }
void Scale9Sprite::setInsetTop(float inset) { insetTop_ = std::max(0.0f, inset); }
void Scale9Sprite::setInsetRight(float inset) { insetRight_ = std::max(0.0f, inset); }
void Scale9Sprite::setInsetBottom(float inset) { insetBottom_ = std::max(0.0f, inset); }

}  // namespace engine::ui
