/*
 * Records the parameters of a trail and holds a reference to its texture. The create() that takes
 * a path gets the texture from the Director's cache and hands it to the other create(), which ends
 * in init().
 */
#include "engine/scene/MotionStreak.h"

#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                   const std::string& texturePath) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    return create(fadeSeconds, minSegment, strokeWidth, color, texture);
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                   Texture2D* texture) {
    return createObject<MotionStreak>(fadeSeconds, minSegment, strokeWidth, color, texture);
}

MotionStreak::~MotionStreak() {
    if (texture_) texture_->release();
}

bool MotionStreak::init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                        Texture2D* texture) {
    if (!Node::init()) return false;
    fade_ = fadeSeconds;
    minSegment_ = minSegment;
    stroke_ = strokeWidth;
    setColor(color);
    texture_ = texture;
    // Keeps the texture alive as long as this node; the destructor gives the reference back. A
    // null texture is accepted.
    if (texture_) texture_->retain();
    return true;
}

}  // namespace engine
