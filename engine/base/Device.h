#pragma once

#include <vector>

#include "engine/math/Acceleration.h"

namespace engine {

// The phone's sensors as far as the engine sees them. Headless: the accelerometer switch is
// recorded, and readings are injected by the host or a test.
class Device {
public:
    static Device* getInstance();

    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    static void setAccelerometerInterval(float seconds);
    static float getAccelerometerInterval();
    static void setKeepScreenOn(bool on);
    static bool isKeepScreenOn();

    // Every switch of the accelerometer, in order (true: on).
    const std::vector<bool>& accelerometerSwitches() const { return switches_; }
    // A reading from the sensor: dispatched to acceleration listeners while the accelerometer is
    // on; returns false (and drops it) while it is off.
    bool injectAcceleration(const Acceleration& reading);

    // Accelerometer off, no history, interval 1/60, screen lock normal.
    void reset();

private:
    Device() = default;

    bool accelerometer_ = false;
    float interval_ = 1.0f / 60.0f;
    bool keepScreenOn_ = false;
    std::vector<bool> switches_;
};

}  // namespace engine
