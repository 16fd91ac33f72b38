#pragma once

#include <string>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop SDKCommonUtils: the phone's sound and light levels (as text) and position from settings.
class SDKCommonUtils : public JavaStandIn {
public:
    struct Settings {
        std::string soundLevel = "0";
        std::string lightLevel = "0";
        std::string longitude;
        std::string latitude;
        bool audioEnabled = true;
        // Whether the user grants recording when settingAuidoEnable opens the settings.
        bool grantsRequests = true;
    };

    SDKCommonUtils();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override;

    Settings& settings() { return settings_; }
    int commentRequests() const { return commentRequests_; }

private:
    Settings settings_;
    int commentRequests_ = 0;
};

}  // namespace android
