/*
 * Holds the accelerometer and screen settings in one shared object, logs every accelerometer
 * switch, and hands injected readings to the event dispatcher while the accelerometer is on.
 */
#include "engine/base/Device.h"

#include "engine/base/Director.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

Device* Device::getInstance() {
    // Created on first use and never deleted, so it can still be used while other statics are
    // destroyed at exit.
    static Device* instance = new Device();
    return instance;
}

void Device::setAccelerometerEnabled(bool enabled) {
    Device* device = getInstance();
    device->accelerometer_ = enabled;
    // Switching to the state it already has is logged as well.
    device->switches_.push_back(enabled);
}

bool Device::isAccelerometerEnabled() { return getInstance()->accelerometer_; }

void Device::setAccelerometerInterval(float seconds) { getInstance()->interval_ = seconds; }

float Device::getAccelerometerInterval() { return getInstance()->interval_; }

void Device::setKeepScreenOn(bool on) { getInstance()->keepScreenOn_ = on; }

bool Device::isKeepScreenOn() { return getInstance()->keepScreenOn_; }

bool Device::injectAcceleration(const Acceleration& reading) {
    if (!accelerometer_) return false;
    EventAcceleration event(reading);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    return true;
}

void Device::reset() {
    // Fields are reset one by one, so a new field needs its own line here.
    accelerometer_ = false;
    interval_ = 1.0f / 60.0f;
    keepScreenOn_ = false;
    switches_.clear();
}

}  // namespace engine
