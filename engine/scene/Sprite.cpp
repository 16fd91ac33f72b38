/*
 * Shows a rectangle of a texture as a scene node and takes the node's content size from that
 * rectangle. The create functions allocate, run an init function, then either autorelease the
 * sprite or delete it and return null. Changes of picture go through setTextureInternal and end in
 * setTextureRect. The sprite holds a counted reference to its texture and to its frame. The frame
 * may lag behind the texture and rectangle; getSpriteFrame brings it up to date when asked.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

Texture2D* textureFor(const std::string& filename) {
    return Director::getInstance()->getTextureCache()->addImage(filename);
}

}  // namespace

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    // With std::nothrow a failed allocation gives null, which the check below catches; deleting
    // null does nothing.
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithFile(filename)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithFile(filename, rect)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithSpriteFrame(frame)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Sprite::~Sprite() {
    if (frame_) frame_->release();
    if (texture_) texture_->release();
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& filename) {
    // An empty name is not a failure: the sprite comes up without a texture.
    if (filename.empty()) {
        log("Sprite: no picture file given");
        return init();
    }
    return initWithTexture(textureFor(filename));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    return initWithTexture(textureFor(filename), rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setTextureInternal(texture);
    Rect r = rect;
    // Looks at the size alone, so a rect at (10, 20) of size 0 x 0 on a 64 x 32 texture becomes
    // (0, 0, 64, 32).
    if (r.size.isZero() && texture) r = Rect(Vec2(), texture->getContentSize());
    setTextureRect(r);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame given");
        return false;
    }
    if (!Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureInternal(Texture2D* texture) {
    if (texture == texture_) return;
    // Retains the new texture before releasing the old one, so the new one stays alive even if the
    // old one held its last reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void Sprite::setFrameInternal(SpriteFrame* frame) {
    if (frame == frame_) return;
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
}

void Sprite::setTexture(const std::string& filename) { setTexture(textureFor(filename)); }

void Sprite::setTexture(Texture2D* texture) {
    setTextureInternal(texture);
    // Drops the old frame only after the new texture is retained, as that frame may be what keeps
    // the texture alive.
    setFrameInternal(nullptr);
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect::ZERO);
}

std::string Sprite::getResourceName() const { return texture_ ? texture_->getPath() : std::string(); }

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The frame is retained first, so it is still alive when its texture and rectangle are read
    // below.
    setFrameInternal(frame);
    setTextureInternal(frame->getTexture());
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() {
    // setTextureRect leaves frame_ alone, so a kept frame may describe an earlier rectangle; a new
    // one is then made and kept in its place.
    if (!frame_ || frame_->getTexture() != texture_ || frame_->getRect() != rect_) {
        setFrameInternal(SpriteFrame::createWithTexture(texture_, rect_));
    }
    return frame_;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares by content, so a different frame object with the same texture and rectangle also
    // counts as displayed.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

}  // namespace engine
