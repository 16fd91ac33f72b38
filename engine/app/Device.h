#pragma once

#include <string>
#include <vector>

#include "engine/math/Acceleration.h"

namespace engine {

// The phone's browser, locale and sensors as the engine offers them. Headless, the answers are
// settings that tests and the host change, every query is counted, the accelerometer switch is
// recorded and readings are injected by the host or a test.
class Device {
public:
    static Device* getInstance();

    // Opens an http or https address in the browser; anything else is refused and logged.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return opened_; }
    const std::vector<std::string>& refusedURLs() const { return refused_; }

    // Full locale tag of the phone, e.g. "zh-Hans-CN" or "en-US".
    std::string currentLanguageTag();
    // Two-letter country code of the phone, e.g. "CN".
    std::string currentCountryCode();

    void setLanguageTag(const std::string& tag) { languageTag_ = tag; }
    void setCountryCode(const std::string& code) { countryCode_ = code; }
    int languageQueries() const { return languageQueries_; }
    int countryQueries() const { return countryQueries_; }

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

    // Default answers, no counts, no URLs; accelerometer off, no history, interval 1/60, screen
    // lock normal.
    void reset();

    static bool isWebAddress(const std::string& url);

private:
    std::string languageTag_ = "en-US";
    std::string countryCode_ = "US";
    int languageQueries_ = 0;
    int countryQueries_ = 0;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
    bool accelerometer_ = false;
    float interval_ = 1.0f / 60.0f;
    bool keepScreenOn_ = false;
    std::vector<bool> switches_;
};

}  // namespace engine
