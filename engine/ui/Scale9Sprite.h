#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {
class SpriteFrame;
}  // namespace engine

namespace engine::ui {

// A picture that stretches to any content size, keeping its four borders (the cap insets) unscaled.
// Nothing is drawn: the picture, insets, size and flips are kept for inspection.
//
// Pictures are named as the app names them and resolved through the file utilities' search paths;
// a missing picture is logged and gives an empty picture of size 0. The content size is the
// picture's own size until one is set; a size set by hand survives a change of picture.
// Anchor in the middle.
//
// This is also the renderer that widgets showing pictures (image views, buttons, sliders, check
// boxes, loading bars) expose through getVirtualRenderer(): the node a shader program state is set
// on, one per widget.
class Scale9Sprite : public Node {
public:
    enum class State { NORMAL, GRAY };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    // The rectangle is the stretchable centre, in picture pixels, x from the left and y from the top.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    Scale9Sprite();
    ~Scale9Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file, const Rect& capInsets = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);

    // An empty name shows no picture (and logs nothing).
    void setTexture(const std::string& file);
    void setSpriteFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return texture_.get(); }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The picture's name as given, empty without one.
    const std::string& getFileName() const { return nameIsTexturePath_ ? texture_->getPath() : file_; }
    bool hasPicture() const;
    // The picture's own size (the frame's rectangle for a sprite frame).
    Size getOriginalSize() const;

    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // Back to following the picture's own size.
    void resetToOriginalSize();

    void setCapInsets(const Rect& centre);
    Rect getCapInsets() const;
    void setInsetLeft(float inset);
    void setInsetTop(float inset);
    void setInsetRight(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const { return insetLeft_; }
    float getInsetTop() const { return insetTop_; }
    float getInsetRight() const { return insetRight_; }
    float getInsetBottom() const { return insetBottom_; }
    // Off: the whole picture scales instead of keeping its borders.
    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    bool isScale9Enabled() const { return scale9Enabled_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    void setState(State state) { state_ = state; }
    State getState() const { return state_; }

private:
    void setPicture(Texture2D* texture, SpriteFrame* frame, const std::string& file);

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    // A name that is the texture's own path (absolute names, sprite frames) is not kept twice.
    std::string file_;
    bool nameIsTexturePath_ = false;
    float insetLeft_ = 0.0f;
    float insetTop_ = 0.0f;
    float insetRight_ = 0.0f;
    float insetBottom_ = 0.0f;
    bool sizeSet_ = false;
    bool scale9Enabled_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;
    State state_ = State::NORMAL;
};

}  // namespace engine::ui
