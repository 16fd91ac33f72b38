#pragma once

#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop ShareSDKUtils: every share request is recorded.
class ShareSDKUtils : public JavaStandIn {
public:
    struct Share {
        std::string title;
        std::string text;
        std::string imagePath;
        std::string link;
        int first = 0;
        int second = 0;
    };

    ShareSDKUtils();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override { shares_.clear(); }

    const std::vector<Share>& shares() const { return shares_; }

private:
    std::vector<Share> shares_;
};

}  // namespace android
