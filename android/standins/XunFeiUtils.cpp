/*
 * Stands in for speech output by appending each text passed to XunFeiStart to spoken_.
 */
#include "android/standins/XunFeiUtils.h"

namespace android {

XunFeiUtils::XunFeiUtils() : JavaStandIn("audio/XunFeiUtils") {}

void XunFeiUtils::install(JavaRegistry& r) {
    add(r, "XunFeiStart", "(Ljava/lang/String;)V", [this](const Args& a) {
        spoken_.push_back(a.at(0).asString());
        return JavaValue();
    });
}

}  // namespace android
