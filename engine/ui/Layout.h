/*
 * Keeps a container's clipping and background settings as plain values. The setters only store:
 * none of them loads a picture, draws or changes the size, so a setting has no effect until other
 * code reads it back. Settings are independent of each other and may be made in any order. Only
 * the clipping flag is read through an overridden method, which lets code that knows just the base
 * class ask for it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A container widget. With clipping on, its descendants are only touched inside its rectangle.
// The background (none, a solid colour or a gradient, and an optional picture) is recorded. Not
// touch-enabled unless asked; its size is always its custom size. Anchor at the lower-left corner.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class ClippingType { STENCIL, SCISSOR };

    static Layout* create();
    Layout();
    ~Layout() override;
    bool init() override;

    virtual void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const override { return clippingEnabled_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType getClippingType() const { return clippingType_; }

    // Changes the kind only and keeps the colours: going from SOLID to GRADIENT and back finds the
    // same solid colour.
    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { color_ = color; }
    const Color3B& getBackGroundColor() const { return color_; }
    // Sets the gradient's ends only; the solid colour and the background type stay as they were.
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundStartColor() const { return startColor_; }
    const Color3B& getBackGroundEndColor() const { return endColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }
    void setBackGroundColorVector(const Vec2& vector) { colorVector_ = vector; }
    const Vec2& getBackGroundColorVector() const { return colorVector_; }

    void setBackGroundImage(const std::string& file) { backGroundImage_ = file; }
    const std::string& getBackGroundImageFile() const { return backGroundImage_; }
    void setBackGroundImageScale9Enabled(bool enabled) { backGroundImageScale9_ = enabled; }
    bool isBackGroundImageScale9Enabled() const { return backGroundImageScale9_; }
    void setBackGroundImageCapInsets(const Rect& insets) { backGroundImageCapInsets_ = insets; }
    const Rect& getBackGroundImageCapInsets() const { return backGroundImageCapInsets_; }
    // Forgets the name only. The nine-slice flag and the cap insets stay and apply to the next
    // picture set.
    void removeBackGroundImage() { backGroundImage_.clear(); }

private:
    bool clippingEnabled_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B color_ = Color3B::WHITE;
    Color3B startColor_ = Color3B::WHITE;
    Color3B endColor_ = Color3B::WHITE;
    uint8_t colorOpacity_ = 255;
    // Straight down, as y grows upward from the lower-left corner.
    Vec2 colorVector_ = Vec2(0.0f, -1.0f);
    std::string backGroundImage_;
    bool backGroundImageScale9_ = false;
    Rect backGroundImageCapInsets_;
};

}  // namespace engine::ui
