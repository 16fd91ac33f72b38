/*
 * Keeps a texture rectangle's geometry together with one reference to the texture. Both
 * initWithTexture forms end in the longer one, which stores the geometry unchecked and leaves the
 * texture's reference count to setTexture; the destructor gives the last reference back.
 */
#include "engine/renderer/SpriteFrame.h"

#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return createObject<SpriteFrame>(Director::getInstance()->getTextureCache()->addImage(filename), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createObject<SpriteFrame>(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: a 32 x 16 rectangle gets an original size of 32 x 16 and a zero offset.
    return initWithTexture(texture, rect, false, Vec2(), rect.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    // The copy shares the texture under a reference of its own.
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // The new texture is retained before the old one goes, so it stays alive even if the old one
    // held its last other reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

}  // namespace engine
