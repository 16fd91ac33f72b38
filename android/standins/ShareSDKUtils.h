#pragma once

#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop ShareSDKUtils: every share request is recorded. Given the address of a share service,
// it also publishes each share there, as the platform's share service would: a POST of
// "share/publish" with JSON (title, text, link, kind, target, picture_name and the picture's
// bytes in Base64, read from the path after "files/"), and records how that went. Native code
// is told nothing either way.
class ShareSDKUtils : public JavaStandIn {
public:
    struct Share {
        std::string title;
        std::string text;
        std::string imagePath;
        std::string link;
        int first = 0;
        int second = 0;
        // Publishing: "" without a service, "pending", "published as N", "failed (...)".
        std::string publish;
        size_t pictureBytes = 0;
    };
    struct Settings {
        // The service's base address ("http://127.0.0.1:8080/"); empty: shares are only recorded.
        std::string serviceAddress;
    };

    ShareSDKUtils();

    void install(JavaRegistry& registry) override;
    // Forgets the shares (a publish still under way then changes nothing) and the service.
    void restoreDefaults() override;

    Settings& settings() { return settings_; }
    const std::vector<Share>& shares() const { return shares_; }

private:
    void publish(size_t index);
    void settle(int serial, const std::string& outcome);

    std::vector<Share> shares_;
    std::vector<int> serials_;  // beside shares_: the number each share was given
    int nextSerial_ = 1;
    Settings settings_;
};

}  // namespace android
