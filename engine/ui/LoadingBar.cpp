/*
 * Combines a picture, held by a nine-slice sprite, with a percent and a fill direction. The
 * picture sets the widget's size, which goes back to the sprite through onSizeChanged(). The
 * percent never reaches the sprite here; it is only stored and used to work out the filled width.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createObject<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    return create(file, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& file, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(file, type);
        // Replaces the initial 100, so a bar made from a file starts empty unless told otherwise.
        bar->setPercent(percent);
    }
    return bar;
}

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar() = default;

bool LoadingBar::init() {
    bar_ = Scale9Sprite::create();
    if (!bar_ || !Widget::init()) return false;
    bar_->setScale9Enabled(false);
    ignoreContentAdaptWithSize(true);
    return true;
}

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    // An empty name is a plain request to show nothing, so it is not logged.
    if (type == TextureResType::PLIST && !file.empty()) {
        log("LoadingBar: sprite-sheet frame \"%s\" is not supported; showing nothing", file.c_str());
        bar_->setTexture(std::string());
    } else {
        bar_->setTexture(file);
    }
    updateContentSizeFromRenderer();
    onSizeChanged();
}

// std::clamp would pass a NaN through, hence the separate test. 130 becomes 100 and -5 becomes 0.
void LoadingBar::setPercent(float percent) {
    // A NaN counts as empty.
    percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (scale9Enabled_ == enabled) return;
    scale9Enabled_ = enabled;
    bar_->setScale9Enabled(enabled);
    lockCustomSizeForScale9(enabled);
}

Size LoadingBar::getVirtualRendererSize() const { return bar_ ? bar_->getOriginalSize() : Size::ZERO; }

void LoadingBar::onSizeChanged() {
    if (bar_) bar_->setContentSize(getContentSize());
}

}  // namespace engine::ui
