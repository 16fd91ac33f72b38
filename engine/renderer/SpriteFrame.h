#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

class Texture2D;

// A rectangle of a texture, in pixels. Retains its texture.
class SpriteFrame : public Ref {
public:
    // The texture comes from the director's texture cache.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    SpriteFrame() = default;
    ~SpriteFrame() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect); }
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    Size getOriginalSize() const { return rect_.size; }

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
};

}  // namespace engine
