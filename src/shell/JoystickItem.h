#pragma once

#include <string>

#include "core/DeviceInfo.h"
#include "engine/scene/Node.h"

namespace engine::ui {
class Button;
class ImageView;
}  // namespace engine::ui

// One vertical drag handle of the joystick, bound to one motor module. While dragged it sends the
// speed of its offset on the module's colour channel whenever more than 0.02 s of frame time has
// gathered; let go, it springs back and the stop goes out (three times, channel 0). Pausing and
// leaving the scene graph send 0 on its own channel. Speeds are sent only when the colour id is a
// module colour (0 to 13): any other channel would spill out of the speed message's first byte.
class JoystickItem : public engine::Node {
public:
    static constexpr const char* kLayout = "res/csb/device/joystickItem.csb";
    static constexpr float kTravel = 160.0f;       // the handle's offset runs from -160 to 160
    static constexpr double kSendInterval = 0.02;  // seconds gathered before a send
    static constexpr float kWidth = 620.0f;
    static constexpr float kHeight = 400.0f;

    // Null when the layout does not load.
    static JoystickItem* create(const DeviceInfo& module);

    using engine::Node::init;
    // Colour and device id from the module, then the pictures, the touch handler and the frame step.
    virtual bool init(const DeviceInfo& module);
    // The same with a colour alone; the device id stays unset.
    virtual bool init(int colour);
    virtual int getColorId() const { return colorId_; }
    virtual void setColorId(int colour) { colorId_ = colour; }
    virtual int getDeviceId() const { return deviceId_; }
    virtual void setDeviceId(int id) { deviceId_ = id; }
    virtual bool getSendFlag() const { return sendFlag_; }
    virtual void setSendFlag(bool on) { sendFlag_ = on; }

    bool initUI();
    void initClick();
    // Re-reads the module's colour from the module list and loads its pictures.
    void initJoystickUI();
    // The speed of the handle's offset, now.
    void sendSpeed();

    void update(float dt) override;
    void pause() override;
    void resume() override;
    void onExit() override;

    // The code sent for a handle offset: 20 at the centre, 21 to 100 up, 121 to 200 down.
    static int speedCode(float offset);
    // The picture files of a colour (colours outside 1 to 13 take colour 1's).
    static std::string heldPicture(int colour);
    static std::string restPicture(int colour);
    static std::string knobPicture(int colour);
    // A colour id a speed may be sent on.
    static bool isChannel(int colour) { return colour >= 0 && colour <= 13; }

    engine::ui::Button* getHandle() const { return handle_; }
    float getOffset() const;
    float getAccumulatedTime() const { return accumulated_; }

    JoystickItem() = default;

private:
    void loadPictures();
    void stop(int channel, int times);
    void onHandleTouch(int type);

    engine::Node* layoutRoot_ = nullptr;
    engine::ui::Button* handle_ = nullptr;
    engine::ui::ImageView* being_ = nullptr;
    engine::ui::ImageView* before_ = nullptr;
    int colorId_ = 0;
    int deviceId_ = -1;
    bool sendFlag_ = false;
    float accumulated_ = 0.0f;
    bool leaving_ = false;
};
