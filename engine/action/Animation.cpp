/*
 * Holds a list of sprite frames and their timing. Each way of adding a frame ends in
 * addSpriteFrame, which takes one reference per entry, and the destructor gives it back. A frame
 * listed twice is therefore retained and released twice.
 */
#include "engine/action/Animation.h"

#include "engine/base/Director.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    return createObject<Animation>(frames, delayPerUnit, loops);
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) frame->release();
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops) {
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null frame is dropped, so it adds no time to getDuration().
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
}

Animation* Animation::clone() const {
    // The copy has its own list but shares the frames themselves. The factory takes no restore
    // flag, so that is carried over afterwards.
    Animation* copy = createWithSpriteFrames(frames_, delayPerUnit_, loops_);
    if (copy) copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
