#include "android/standins/ShareSDKUtils.h"

namespace android {

ShareSDKUtils::ShareSDKUtils() : JavaStandIn("sdk_utils/ShareSDKUtils") {}

void ShareSDKUtils::install(JavaRegistry& r) {
    add(r, "share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V",
        [this](const Args& a) {
            shares_.push_back({a.at(0).asString(), a.at(1).asString(), a.at(2).asString(), a.at(3).asString(),
                               a.at(4).asInt(), a.at(5).asInt()});
            return JavaValue();
        });
}

}  // namespace android
