#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture on the scene graph. Its content size is the size of the texture rectangle it shows.
// Anchor in the middle. A picture that cannot be read is logged and gives a sprite of size 0 (not
// null), as the texture cache hands out an empty texture.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    // A zero rect means the whole texture.
    bool initWithTexture(Texture2D* texture, const Rect& rect = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole of another picture.
    void setTexture(const std::string& filename);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // The file of the picture shown, empty without one.
    std::string getResourceName() const;
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown (made from the texture and rectangle when none was set).
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

private:
    void setTextureInternal(Texture2D* texture);
    void setFrameInternal(SpriteFrame* frame);

    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
