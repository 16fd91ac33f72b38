/*
 * Builds a tick box on five renderers, all made in init, and turns a released touch into a change
 * of state. The background alone drives the size: its picture gives the box its natural size, and
 * onSizeChanged stretches it to the box. A click travels from releaseUpEvent to onClicked, which
 * changes the state through setSelected and then calls the listener through raise. Subclasses can
 * replace onClicked or setSelected without touching the rest of that path.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Log.h"

namespace engine::ui {

namespace {

void loadInto(Scale9Sprite* renderer, const std::string& file, Widget::TextureResType type) {
    // A sheet frame clears the renderer as well as being logged, so no earlier picture stays
    // behind.
    if (type == Widget::TextureResType::PLIST && !file.empty()) {
        log("CheckBox: sprite-sheet frame \"%s\" is not supported; showing nothing", file.c_str());
        renderer->setTexture(std::string());
        return;
    }
    renderer->setTexture(file);
}

}  // namespace

CheckBox* CheckBox::create() { return createObject<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    // The short form fills the selected background and both disabled pictures with empty names.
    return create(background, std::string(), cross, std::string(), std::string(), type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    CheckBox* box = create();
    if (box) box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return box;
}

CheckBox::CheckBox() = default;

CheckBox::~CheckBox() = default;

bool CheckBox::init() {
    background_ = Scale9Sprite::create();
    backgroundSelected_ = Scale9Sprite::create();
    cross_ = Scale9Sprite::create();
    backgroundDisabled_ = Scale9Sprite::create();
    crossDisabled_ = Scale9Sprite::create();
    // The renderers are checked first, so Widget::init does not run when one is missing.
    if (!background_ || !backgroundSelected_ || !cross_ || !backgroundDisabled_ || !crossDisabled_ ||
        !Widget::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    loadTextureBackGround(background, type);
    loadTextureBackGroundSelected(backgroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backgroundDisabled, type);
    loadTextureFrontCrossDisabled(crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& file, TextureResType type) {
    loadInto(background_.get(), file, type);
    updateContentSizeFromRenderer();
    // Gives the background the box's size even if the new picture did not change that size.
    onSizeChanged();
}

void CheckBox::loadTextureBackGroundSelected(const std::string& file, TextureResType type) {
    loadInto(backgroundSelected_.get(), file, type);
}

void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType type) {
    loadInto(cross_.get(), file, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& file, TextureResType type) {
    loadInto(backgroundDisabled_.get(), file, type);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType type) {
    loadInto(crossDisabled_.get(), file, type);
}

Size CheckBox::getVirtualRendererSize() const {
    // Before init there is no background yet, so the size asked for then is zero.
    return background_ ? background_->getOriginalSize() : Size::ZERO;
}

void CheckBox::onSizeChanged() {
    if (background_) background_->setContentSize(getContentSize());
}

void CheckBox::releaseUpEvent() {
    // The callbacks below may drop the last outside reference to the box; this one keeps it alive
    // until onClicked has returned.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    onClicked();
}

void CheckBox::onClicked() {
    setSelected(!isSelected());
    // Reads the state again after setSelected, which is virtual, so the event tells the state that
    // resulted. An unticked box goes from false to true and raises SELECTED.
    raise(isSelected() ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::raise(EventType type) {
    // Calls a copy, because the listener may call addEventListener on this box and so replace the
    // stored function while it is still running.
    CheckBoxCallback callback = checkBoxCallback_;
    if (callback) callback(this, type);
}

}  // namespace engine::ui
