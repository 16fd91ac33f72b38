#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class Texture2D;
}
class Bitmap;

// An animated GIF on the scene graph: a sprite that steps through its frames on the engine's
// per-frame update. Its frames' textures and sprite frames are cached under names made from
// gifPath.
class GifBase : public engine::Sprite {
public:
    // Plays ms milliseconds on.
    virtual void updateGif(unsigned int ms) = 0;
    // The texture of a frame's picture under the frame's name. With useCache a texture already
    // cached under that name is taken as it is; otherwise a new one replaces it. Null for an
    // invalid picture or index -1.
    virtual engine::Texture2D* createTexture(Bitmap* bitmap, int index, bool useCache);
    // The name a frame is cached under; gifPath itself by default.
    virtual std::string getGifFrameName(int index);

    // A frame of more than 1 s (the app was away) moves nothing; otherwise updateGif with the
    // whole milliseconds of dt.
    void update(float dt) override;

    const std::string& getGifPath() const { return gifPath; }

protected:
    std::string gifPath;
};
