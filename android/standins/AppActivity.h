#pragma once

#include <string>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop AppActivity: killProcess and takePhoto are recorded, never acted on.
class AppActivity : public JavaStandIn {
public:
    AppActivity();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override;

    int killRequests() const { return killRequests_; }
    int lastPhotoRequest() const { return lastPhotoRequest_; }

    // Java reporting a saved file / a cancel: the native methods at the next frame.
    void reportSaved(const std::string& path);
    void reportCancel();

private:
    int killRequests_ = 0;
    int lastPhotoRequest_ = -1;
};

}  // namespace android
