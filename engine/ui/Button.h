#pragma once

#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/scene/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A push button with pictures for its normal, pressed and disabled looks and a title.
//
// Touch-enabled and swallowing. It follows the normal picture's size until nine-slice is turned on,
// which makes it take its custom size. The pressed picture shows while a touch is held inside (the
// normal one when there is no pressed picture); the disabled picture while it is disabled or not
// bright (the normal one when there is none). The title is a Label that is not one of the
// children; a text child a layout gives the button (by convention named "tx") is an ordinary child.
//
// The pressed and disabled renderers are made when first needed (a picture for them, or a call
// that hands them out); until then they are as an empty renderer would be.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = std::string(),
                          const std::string& disabled = std::string(), TextureResType type = TextureResType::LOCAL);
    Button();
    ~Button() override;
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type = TextureResType::LOCAL);

    // An empty name leaves that look without a picture.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return normal_->getFileName(); }
    const std::string& getPressedFile() const;
    const std::string& getDisabledFile() const;
    Size getNormalTextureSize() const { return normal_->getOriginalSize(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // Applies to all three pictures.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets) { normal_->setCapInsets(capInsets); }
    void setCapInsetsPressedRenderer(const Rect& capInsets) { getRendererClicked()->setCapInsets(capInsets); }
    void setCapInsetsDisabledRenderer(const Rect& capInsets) { getRendererDisabled()->setCapInsets(capInsets); }
    Rect getCapInsetsNormalRenderer() const { return normal_->getCapInsets(); }

    // Recorded: the button grows a little while pressed.
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // --- title
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_->getString(); }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return title_->getTextColor().rgb(); }
    void setTitleFontName(const std::string& name) { title_->setSystemFontName(name); }
    const std::string& getTitleFontName() const { return title_->getSystemFontName(); }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return title_->getFontSize(); }
    void setTitleAlignment(TextHAlignment h) { title_->setHorizontalAlignment(h); }
    void setTitleAlignment(TextHAlignment h, TextVAlignment v) { title_->setAlignment(h, v); }
    // Put back at the button's centre whenever the button's size changes.
    Label* getTitleRenderer() const { return title_.get(); }
    Label* getTitleLabel() const { return title_.get(); }

    // The picture of the look shown now.
    Scale9Sprite* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Scale9Sprite* getRendererNormal() const { return normal_.get(); }
    Scale9Sprite* getRendererClicked() const { return extraRenderer(pressed_); }
    Scale9Sprite* getRendererDisabled() const { return extraRenderer(disabled_); }

protected:
    void onSizeChanged() override;

private:
    void loadInto(Scale9Sprite* renderer, const std::string& file, TextureResType type);
    // The pressed or disabled renderer, made now if it was not yet, in the state it would have.
    Scale9Sprite* extraRenderer(RefPtr<Scale9Sprite>& slot) const;
    static bool showsPicture(const RefPtr<Scale9Sprite>& renderer) {
        return renderer && !renderer->getFileName().empty();
    }

    RefPtr<Scale9Sprite> normal_;
    mutable RefPtr<Scale9Sprite> pressed_;
    mutable RefPtr<Scale9Sprite> disabled_;
    RefPtr<Label> title_;
    std::optional<Rect> capInsets_;  // last given to all three renderers
    bool scale9Enabled_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine::ui
