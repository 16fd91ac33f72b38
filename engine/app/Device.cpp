/*
 * Plays the part of the phone with one shared object that records what it is asked and answers
 * from settings. Addresses pass a check and end up in the opened or the refused list, with no
 * browser started here. Sensor readings go through the director's event dispatcher, but only while
 * the accelerometer is switched on.
 */
#include "engine/app/Device.h"

#include <cctype>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {

// The prefix must be lower case, because only the text is lowered before comparing.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

Device* Device::getInstance() {
    static Device instance;
    return &instance;
}

bool Device::isWebAddress(const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // rest is the length of the scheme, so this refuses a scheme with nothing after it or with a
    // slash where the host should begin.
    if (url.size() <= rest || url[rest] == '/') return false;
    for (unsigned char c : url) {
        // Taking bytes as unsigned keeps those above 0x7f, as in UTF-8 text, from counting as
        // control characters.
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    return true;
}

bool Device::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        log("Device: refused to open \"%s\"", url.c_str());
        refused_.push_back(url);
        return false;
    }
    opened_.push_back(url);
    return true;
}

std::string Device::currentLanguageTag() {
    // Asking changes the count, which is why this getter isn't const.
    ++languageQueries_;
    return languageTag_;
}

std::string Device::currentCountryCode() {
    ++countryQueries_;
    return countryCode_;
}

void Device::setAccelerometerEnabled(bool enabled) {
    Device* device = getInstance();
    device->accelerometer_ = enabled;
    device->switches_.push_back(enabled);
}

bool Device::isAccelerometerEnabled() { return getInstance()->accelerometer_; }

void Device::setAccelerometerInterval(float seconds) { getInstance()->interval_ = seconds; }

float Device::getAccelerometerInterval() { return getInstance()->interval_; }

void Device::setKeepScreenOn(bool on) { getInstance()->keepScreenOn_ = on; }

bool Device::isKeepScreenOn() { return getInstance()->keepScreenOn_; }

bool Device::injectAcceleration(const Acceleration& reading) {
    if (!accelerometer_) return false;
    // The event lives on the stack, so it is gone once this method returns.
    EventAcceleration event(reading);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    return true;
}

void Device::reset() { *this = Device(); }

}  // namespace engine
