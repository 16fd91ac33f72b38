#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A progress bar filled from the left (or the right) to a percent from 0 to 100. Not
// touch-enabled; follows its picture's size unless nine-slice is on.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0.0f);
    static LoadingBar* create(const std::string& file, TextureResType type, float percent = 0.0f);
    LoadingBar();
    ~LoadingBar() override;
    bool init() override;

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return bar_->getFileName(); }
    // Kept within 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // The filled part's width in points.
    float getFilledWidth() const { return getContentSize().width * percent_ / 100.0f; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets) { bar_->setCapInsets(capInsets); }
    Rect getCapInsets() const { return bar_->getCapInsets(); }

    Scale9Sprite* getVirtualRenderer() override { return bar_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> bar_;
    float percent_ = 100.0f;
    Direction direction_ = Direction::LEFT;
    bool scale9Enabled_ = false;
};

}  // namespace engine::ui
