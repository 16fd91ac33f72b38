/*
 * Turns a whole-number percent into the position of a ball and the width of a progress picture,
 * and turns touches back into a percent. Touch handlers convert the finger's position with
 * percentAt, store it through setPercent and then raise the events; setPercent itself raises none.
 * Changes of size, maximum or percent all end in placeBall, which lays out the ball and the
 * progress picture again. The bar's picture alone supplies the slider's natural size.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/event/Touch.h"

namespace engine::ui {

namespace {

// A sprite-sheet name clears the picture, so an earlier one does not stay on show after the failed
// load. An empty name skips the log, as it only asks for no picture.
void loadInto(Scale9Sprite* renderer, const std::string& file, Widget::TextureResType type) {
    if (type == Widget::TextureResType::PLIST && !file.empty()) {
        log("Slider: sprite-sheet frame \"%s\" is not supported; showing nothing", file.c_str());
        renderer->setTexture(std::string());
        return;
    }
    renderer->setTexture(file);
}

}  // namespace

Slider* Slider::create() { return createObject<Slider>(); }

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType type) {
    Slider* slider = create();
    if (slider) {
        slider->loadBarTexture(bar, type);
        slider->loadSlidBallTextures(ball, std::string(), std::string(), type);
    }
    return slider;
}

Slider::Slider() = default;

Slider::~Slider() = default;

bool Slider::init() {
    bar_ = Scale9Sprite::create();
    progress_ = Scale9Sprite::create();
    Node* ball = Node::create();
    Scale9Sprite* normal = Scale9Sprite::create();
    Scale9Sprite* pressed = Scale9Sprite::create();
    Scale9Sprite* disabled = Scale9Sprite::create();
    if (!bar_ || !progress_ || !ball || !normal || !pressed || !disabled || !Widget::init()) return false;
    bar_->setScale9Enabled(false);
    progress_->setScale9Enabled(false);
    // Anchored at the middle of its left edge, so widening the progress picture extends it to the
    // right only.
    progress_->setAnchorPoint(Vec2(0.0f, 0.5f));
    ball_ = ball;
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    for (Scale9Sprite* r : {normal, pressed, disabled}) {
        r->setScale9Enabled(false);
        // The three looks hang under one node, so placing ball_ moves them together. Only ball_
        // joins the slider's children; bar_ and progress_ are not added.
        ball_->addChild(r);
    }
    addChild(ball_, 1);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    onPressStateChanged();
    placeBall();
    return true;
}

// ---------------------------------------------------------------- pictures

void Slider::loadBarTexture(const std::string& file, TextureResType type) {
    loadInto(bar_.get(), file, type);
    updateContentSizeFromRenderer();
    // Called directly so that the bar takes the slider's size even when the new picture leaves
    // that size unchanged.
    onSizeChanged();
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType type) {
    loadInto(progress_.get(), file, type);
    onSizeChanged();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& file, TextureResType type) {
    loadInto(ballNormal_, file, type);
    onPressStateChanged();
}

void Slider::loadSlidBallTexturePressed(const std::string& file, TextureResType type) {
    loadInto(ballPressed_, file, type);
    onPressStateChanged();
}

void Slider::loadSlidBallTextureDisabled(const std::string& file, TextureResType type) {
    loadInto(ballDisabled_, file, type);
    onPressStateChanged();
}

// Has to run after every ball picture load as well as on a press change, because the choice
// depends on which looks have a file name. A disabled slider without a disabled picture shows the
// normal one.
void Slider::onPressStateChanged() {
    if (!ballNormal_) return;
    // The look's own picture when it has one, the normal picture otherwise.
    Scale9Sprite* shown = ballNormal_;
    if (getDisplayState() == DisplayState::PRESSED && !ballPressed_->getFileName().empty()) shown = ballPressed_;
    if (getDisplayState() == DisplayState::DISABLED && !ballDisabled_->getFileName().empty()) shown = ballDisabled_;
    for (Scale9Sprite* r : {ballNormal_, ballPressed_, ballDisabled_}) r->setVisible(r == shown);
}

void Slider::setScale9Enabled(bool enabled) {
    // Only a real change goes on to lockCustomSizeForScale9.
    if (scale9Enabled_ == enabled) return;
    scale9Enabled_ = enabled;
    bar_->setScale9Enabled(enabled);
    progress_->setScale9Enabled(enabled);
    lockCustomSizeForScale9(enabled);
}

void Slider::setCapInsets(const Rect& capInsets) {
    bar_->setCapInsets(capInsets);
    progress_->setCapInsets(capInsets);
}

// Reports the picture's own size, not the bar's content size: onSizeChanged sets the latter from
// the slider, so using it would feed the slider's size back to itself.
Size Slider::getVirtualRendererSize() const { return bar_ ? bar_->getOriginalSize() : Size::ZERO; }

void Slider::onSizeChanged() {
    // A size change can arrive before the pictures exist.
    if (!bar_) return;
    bar_->setContentSize(getContentSize());
    placeBall();
}

// ---------------------------------------------------------------- percent

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because placeBall divides by it.
    maxPercent_ = std::max(1, maxPercent);
    // Clamps the percent to the new maximum, so 80 becomes 50 when the maximum drops to 50. An
    // unchanged percent still needs this, as its fraction of the bar has changed.
    setPercent(percent_);
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, maxPercent_);
    placeBall();
}

// At 200 by 20 with 25 of 100 percent, the ball goes to (50, 10) and the progress picture becomes
// 50 by 20. Testing ball_ is enough, since init sets progress_ before it.
void Slider::placeBall() {
    if (!ball_) return;
    const Size& size = getContentSize();
    // Divided as floats; integer division would give 0 for every percent below the maximum.
    float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    ball_->setPosition(size.width * fraction, size.height * 0.5f);
    progress_->setPosition(0.0f, size.height * 0.5f);
    progress_->setContentSize(Size(size.width * fraction, size.height));
}

// Rounds to the nearest step and clamps points beyond the ends. With width 200 and maximum 10, x
// 93 gives 4.65 and so 5, while x -15 gives 0. Without a width there is nothing to measure
// against, and the current percent stays.
int Slider::percentAt(const Vec2& worldPoint) const {
    float width = getContentSize().width;
    if (!(width > 0.0f)) return percent_;
    float x = convertToNodeSpace(worldPoint).x;
    float value = std::round(x / width * static_cast<float>(maxPercent_));
    return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(maxPercent_)));
}

void Slider::raise(EventType type) {
    // Calls a copy, so a listener may replace the stored callback from inside the call.
    SliderCallback callback = sliderCallback_;
    if (callback) callback(this, type);
}

// ---------------------------------------------------------------- touches

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    if (!ballNormal_) return false;
    AffineTransform toWorld = ballNormal_->getNodeToWorldTransform();
    // A zero determinant, as from a scale of 0, has no inverse to bring the point into the ball's
    // space.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    Vec2 local = toWorld.inverted().apply(worldPoint);
    const Size& size = ballNormal_->getContentSize();
    return size.width > 0.0f && Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // Keeps the slider alive to the end of the method, since the first event's listener may
    // release it before the second is raised.
    RefPtr<Slider> keep(this);
    setPercent(percentAt(touch->getLocation()));
    raise(EventType::ON_SLIDEBALL_DOWN);
    raise(EventType::ON_PERCENTAGE_CHANGED);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    setPercent(percentAt(touch->getLocation()));
    // Raised for each move of the touch, even when rounding leaves the percent the same.
    raise(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    // The percent stays as the last move set it; the release point is not read.
    raise(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    raise(EventType::ON_SLIDEBALL_CANCEL);
}

}  // namespace engine::ui
