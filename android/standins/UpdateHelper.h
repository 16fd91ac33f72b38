#pragma once

#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop UpdateHelper: the installed version and the network type from settings; downloads and
// toasts are only recorded.
class UpdateHelper : public JavaStandIn {
public:
    struct Settings {
        std::string localVersion = "1.0.0";
        bool compareResult = false;
        int updateChannel = 0;
        int networkType = 1;
    };

    UpdateHelper();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override;

    Settings& settings() { return settings_; }
    const std::vector<std::string>& downloads() const { return downloads_; }
    const std::vector<std::string>& toasts() const { return toasts_; }

    // Java offering an app package: the native showDialog at the next frame.
    void offerUpdate(const std::string& first, const std::string& second, const std::string& url);

private:
    Settings settings_;
    std::vector<std::string> downloads_;
    std::vector<std::string> toasts_;
};

}  // namespace android
