#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture widget. By default its content size is the picture's own size; with nine-slice on it
// stretches to its custom size (turning nine-slice on stops following the picture, turning it off
// restores the earlier choice). getRenderFile() is the picture's name exactly as loaded. Not
// touch-enabled.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    ImageView();
    ~ImageView() override;
    bool init() override;
    bool init(const std::string& file, TextureResType type = TextureResType::LOCAL);

    // Only local files are read; an empty name shows nothing.
    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return renderer_->getFileName(); }
    void setTextureRect(const Rect& rect) { textureRect_ = rect; }
    const Rect& getTextureRect() const { return textureRect_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const { return renderer_->getCapInsets(); }
    void setFlippedX(bool flipped) { renderer_->setFlippedX(flipped); }
    bool isFlippedX() const { return renderer_->isFlippedX(); }
    void setFlippedY(bool flipped) { renderer_->setFlippedY(flipped); }
    bool isFlippedY() const { return renderer_->isFlippedY(); }

    Scale9Sprite* getVirtualRenderer() override { return renderer_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> renderer_;
    Rect textureRect_;
    bool scale9Enabled_ = false;
};

}  // namespace engine::ui
