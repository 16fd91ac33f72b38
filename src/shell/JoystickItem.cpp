/*
 * Turns touches on a drag handle into speed messages for one colour channel. The touch handler
 * only moves the handle and sets the send flag; the per-frame update reads both and does the
 * sending, so the message rate follows frame time and not the number of touch events. Release,
 * pausing and leaving the scene clear the flag or send zero speed directly through the stop
 * helper. The colour id picks both the pictures and the channel, so it has to be set before the
 * pictures load.
 */
#include "shell/JoystickItem.h"

#include <algorithm>
#include <cstdio>

#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

// Colour 0 may carry speeds but has no picture of its own, so 0 and 14 both give 1.
int pictureColour(int colour) { return colour >= 1 && colour <= 13 ? colour : 1; }

// The format must hold exactly one integer placeholder; a result over 127 characters would be cut.
std::string picture(const char* format, int colour) {
    char name[128];
    std::snprintf(name, sizeof name, format, pictureColour(colour));
    return name;
}

using TouchType = engine::ui::Widget::TouchEventType;

}  // namespace

JoystickItem* JoystickItem::create(const DeviceInfo& module) { return engine::createObject<JoystickItem>(module); }

bool JoystickItem::init(const DeviceInfo& module) {
    setDeviceId(module.id);
    return init(module.colorId);
}

bool JoystickItem::init(int colour) {
    if (!Node::init()) return false;
    setColorId(colour);
    if (!initUI()) return false;
    initClick();
    scheduleUpdate();
    return true;
}

std::string JoystickItem::heldPicture(int colour) {
    return picture("res/ui/joystick/being/control_handle_click_colour_%d.png", colour);
}

std::string JoystickItem::restPicture(int colour) {
    return picture("res/ui/joystick/before/control_handle_colour_%d.png", colour);
}

std::string JoystickItem::knobPicture(int colour) {
    return picture("res/ui/joystick/point/control_handle_button_colour_%d.png", colour);
}

// Only a missing layout fails. A child that is absent or of another type leaves its pointer null,
// and without the handle the item takes no touches and its offset stays 0.
bool JoystickItem::initUI() {
    layoutRoot_ = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!layoutRoot_) return false;
    being_ = dynamic_cast<engine::ui::ImageView*>(KelTool::getNodeByName("being", layoutRoot_));
    before_ = dynamic_cast<engine::ui::ImageView*>(KelTool::getNodeByName("before", layoutRoot_));
    handle_ = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("point", layoutRoot_));
    if (before_) before_->setVisible(true);
    if (being_) being_->setVisible(false);
    loadPictures();
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layoutRoot_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layoutRoot_->setPosition(kWidth / 2, kHeight / 2);
    addChild(layoutRoot_);
    return true;
}

void JoystickItem::loadPictures() {
    if (being_) being_->loadTexture(heldPicture(colorId_));
    if (before_) before_->loadTexture(restPicture(colorId_));
    // One picture serves all three button states; a press shows through the swap of the two
    // background images instead.
    if (handle_) {
        const std::string knob = knobPicture(colorId_);
        handle_->loadTextures(knob, knob, knob);
    }
}

void JoystickItem::initClick() {
    if (!handle_) return;
    handle_->addTouchEventListener(
        [this](engine::Ref*, TouchType type) { onHandleTouch(static_cast<int>(type)); });
}

// Registered only when the handle exists, hence no null check on it here.
void JoystickItem::onHandleTouch(int type) {
    switch (static_cast<TouchType>(type)) {
    case TouchType::BEGAN:
        if (being_) being_->setVisible(true);
        if (before_) before_->setVisible(false);
        VoiceManager::getInstance()->playVoice(VOICE_JOYSTICK_HANDLE);
        break;
    case TouchType::MOVED: {
        // Sending starts with the first move, so a press without a drag sends no speed.
        setSendFlag(true);
        const float offset = handle_->getTouchMovePosition().y - getPositionY();
        // With the item at y 300, a touch at y 500 gives 200, held to 160.
        handle_->setPositionY(std::max(-kTravel, std::min(kTravel, offset)));
        break;
    }
    case TouchType::ENDED:
    case TouchType::CANCELED:
        if (being_) being_->setVisible(false);
        if (before_) before_->setVisible(true);
        // Cleared so that no later frame sends a speed after the stop.
        setSendFlag(false);
        handle_->setPositionY(0.0f);
        // The release stop goes to channel 0, whatever the handle's colour.
        stop(0, 3);
        break;
    }
}

void JoystickItem::initJoystickUI() {
    setColorId(CommonManager::getInstance()->getDeviceInfo(deviceId_).colorId);
    loadPictures();
}

float JoystickItem::getOffset() const { return handle_ ? handle_->getPositionY() : 0.0f; }

int JoystickItem::speedCode(float offset) {
    // The cast drops the fraction toward zero: offset 80 gives 40 and code 60, -80 gives -40 and
    // code 160, and -1 gives 0 and the centre code 20.
    const int a = static_cast<int>(offset / kTravel * 80.0f);
    return a >= 0 ? a + 20 : 100 - a + 20;
}

void JoystickItem::sendSpeed() {
    if (!isChannel(colorId_)) return;
    CommonManager::getInstance()->changeSpeed(colorId_, speedCode(getOffset()));
}

void JoystickItem::update(float dt) {
    if (!sendFlag_) {
        accumulated_ = 0.0f;
        return;
    }
    accumulated_ += dt;
    // At 60 frames a second the first frame gathers about 0.017 and waits, the second about 0.033
    // and sends. The excess is dropped, not carried over.
    if (static_cast<double>(accumulated_) <= kSendInterval) return;
    sendSpeed();
    accumulated_ = 0.0f;
}

void JoystickItem::stop(int channel, int times) {
    if (!isChannel(channel) || !BlueService::getInstance()->getIsConnected()) return;
    // Sends 0, which differs from the centred handle's code 20.
    for (int i = 0; i < times; ++i) CommonManager::getInstance()->changeSpeed(channel, 0);
}

void JoystickItem::pause() {
    getEventDispatcher()->pauseEventListenersForTarget(this);
    // Stays off after resume until the handle is moved again.
    setSendFlag(false);
    // The engine's own exit pauses the node too; leaving sends its stop once, in onExit.
    if (!leaving_) stop(colorId_, 1);
    Node::pause();
}

void JoystickItem::resume() {
    getEventDispatcher()->resumeEventListenersForTarget(this);
    Node::resume();
}

void JoystickItem::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    stop(colorId_, 1);
    leaving_ = true;
    Node::onExit();
    leaving_ = false;
}
