#pragma once

#include <string>
#include <vector>

namespace engine {

// The phone's browser and locale as the engine offers them. Headless, the answers are settings
// that tests and the host change, and every query is counted.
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

    // Default answers, no counts, no URLs.
    void reset();

    static bool isWebAddress(const std::string& url);

private:
    std::string languageTag_ = "en-US";
    std::string countryCode_ = "US";
    int languageQueries_ = 0;
    int countryQueries_ = 0;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace engine
