#pragma once

#include "engine/base/RefPtr.h"
#include "engine/renderer/SpriteFrame.h"

// One frame a GIF sprite plays: its delay, its index in the file and the sprite frame showing it
// (held while set; a new one is taken before the old one goes).
class GifSprieFrame {
public:
    void setSpriteFrame(engine::SpriteFrame* frame) { spriteFrame = frame; }
    engine::SpriteFrame* getSpriteFrame() const { return spriteFrame.get(); }

    int delayMs = 0;
    int frameIndex = -1;

private:
    engine::RefPtr<engine::SpriteFrame> spriteFrame;
};
