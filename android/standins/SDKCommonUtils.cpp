/*
 * Serves sensor, position and recording-permission queries straight from settings, so a change
 * made by the host shows up at the next call. Nothing is sent back to native code; the two action
 * methods only set audioEnabled or count a request.
 */
#include "android/standins/SDKCommonUtils.h"

namespace android {

SDKCommonUtils::SDKCommonUtils() : JavaStandIn("sdk_utils/SDKCommonUtils") {}

void SDKCommonUtils::install(JavaRegistry& r) {
    add(r, "getAudioSensorValue", "()Ljava/lang/String;", [this](const Args&) { return JavaValue(settings_.soundLevel); });
    add(r, "getLightSensorValue", "()Ljava/lang/String;", [this](const Args&) { return JavaValue(settings_.lightLevel); });
    add(r, "getLongitudeValue", "()Ljava/lang/String;", [this](const Args&) { return JavaValue(settings_.longitude); });
    add(r, "getLatitudeValue", "()Ljava/lang/String;", [this](const Args&) { return JavaValue(settings_.latitude); });
    add(r, "isAudioEnable", "()Z", [this](const Args&) { return JavaValue(settings_.audioEnabled); });
    add(r, "settingAuidoEnable", "()V", [this](const Args&) {
        // A refusal is silent: audioEnabled keeps its value, and the caller has to ask
        // isAudioEnable to learn the outcome.
        if (settings_.grantsRequests) settings_.audioEnabled = true;
        return JavaValue();
    });
    add(r, "appComment", "()V", [this](const Args&) {
        ++commentRequests_;
        return JavaValue();
    });
}

void SDKCommonUtils::restoreDefaults() {
    settings_ = Settings();
    commentRequests_ = 0;
}

}  // namespace android
