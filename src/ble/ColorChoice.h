#pragma once

#include <functional>
#include <string>

#include "ble/BaseBlueLayer.h"

class ColorGuide;

// The module colour screen ("res/csb/device/colorChoice.csb"): the knob "choice" slides along a
// track of colours 1 to 13; released on a new colour, it writes that colour to the module at once
// (CommonManager::setColor). Leaving reports the colour shown to the opener's callback. The knob
// stays where it was released.
class ColorChoice : public BaseBlueLayer {
public:
    static constexpr const char* kLayout = "res/csb/device/colorChoice.csb";
    // The track in the 2048-wide design: colour 1 at kTrackStart, 13 at kTrackEnd.
    static constexpr float kTrackStart = 382.0f;
    static constexpr float kTrackEnd = 1668.0f;
    static constexpr double kStep = 1212.0 / 11.0;

    // Null when the layout does not load.
    static ColorChoice* create();

    bool init() override;
    void initUI() override;
    // The module's colour (when it is listed), the knob placed on it, its picture and name.
    void initData() override;
    void initClick() override;
    void onEnter() override;
    void initIcon();

    virtual int getDeviceId() const { return deviceId; }
    virtual void setDeviceId(int id) { deviceId = id; }
    virtual int getDeviceColor() const { return deviceColor; }
    virtual void setDeviceColor(int colour) { deviceColor = colour; }
    virtual std::function<void(int)> getCallBack() const { return callBack; }
    virtual void setCallBack(std::function<void(int)> callback) { callBack = std::move(callback); }

    // Where the knob goes for a colour, and the colour a knob position reads as.
    static float knobX(int colour);
    static int colourAt(float x);

    ColorGuide* getGuide() const { return guide; }

private:
    void slide(int type);
    void release(bool recorded);
    void leave();

    engine::Node* root = nullptr;
    int deviceId = 0;
    int deviceColor = 0;
    std::function<void(int)> callBack;
    ColorGuide* guide = nullptr;
    std::string serialText;
};
