#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A horizontal bar with a ball, holding a whole percent from 0 to the maximum percent (100 unless
// set).
//
// Touch-enabled and swallowing. A touch that begins on the bar or the ball takes the percent from
// the touch's x across the bar (x / width x maximum, rounded to the nearest whole number and kept
// within 0..maximum) and raises ON_SLIDEBALL_DOWN then ON_PERCENTAGE_CHANGED; every move takes it
// again and raises ON_PERCENTAGE_CHANGED; lifting raises ON_SLIDEBALL_UP, a cancelled touch
// ON_SLIDEBALL_CANCEL. setPercent raises nothing.
//
// The ball is a real child node at the percent's place on the bar (centred vertically); it holds
// the ball's three pictures, so children and actions can be put on it. The bar and progress
// pictures are renderers outside the tree.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball, TextureResType type = TextureResType::LOCAL);
    Slider();
    ~Slider() override;
    bool init() override;

    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = std::string(),
                              const std::string& disabled = std::string(),
                              TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // At least 1; the percent is brought within the new range.
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return maxPercent_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets);

    void addEventListener(SliderCallback callback) { sliderCallback_ = std::move(callback); }

    Node* getSlidBallRenderer() const { return ball_; }
    Scale9Sprite* getSlidBallNormalRenderer() const { return ballNormal_; }
    Scale9Sprite* getSlidBallPressedRenderer() const { return ballPressed_; }
    Scale9Sprite* getSlidBallDisabledRenderer() const { return ballDisabled_; }
    Scale9Sprite* getBarRenderer() const { return bar_.get(); }
    Scale9Sprite* getProgressBarRenderer() const { return progress_.get(); }

    // The bar, or the ball.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Scale9Sprite* getVirtualRenderer() override { return bar_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    void onSizeChanged() override;
    void onPressStateChanged() override;

private:
    int percentAt(const Vec2& worldPoint) const;
    void placeBall();
    void raise(EventType type);

    RefPtr<Scale9Sprite> bar_;
    RefPtr<Scale9Sprite> progress_;
    Node* ball_ = nullptr;  // a child
    Scale9Sprite* ballNormal_ = nullptr;
    Scale9Sprite* ballPressed_ = nullptr;
    Scale9Sprite* ballDisabled_ = nullptr;
    int percent_ = 0;
    int maxPercent_ = 100;
    bool scale9Enabled_ = false;
    SliderCallback sliderCallback_;
};

}  // namespace engine::ui
