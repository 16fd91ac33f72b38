/*
 * Answers the Java update helper's calls from settings_ and keeps lists of the downloads and
 * toasts asked for. offerUpdate goes the other way and hands a native call to deliver.
 */
#include "android/standins/UpdateHelper.h"

#include "android/NativeMethods.h"

namespace android {

UpdateHelper::UpdateHelper() : JavaStandIn("cpp/UpdateHelper") {}

void UpdateHelper::install(JavaRegistry& r) {
    add(r, "download", "(Ljava/lang/String;)V", [this](const Args& a) {
        downloads_.push_back(a.at(0).asString());
        return JavaValue();
    });
    add(r, "getLocalVersionNumber", "()Ljava/lang/String;", [this](const Args&) { return JavaValue(settings_.localVersion); });
    // The version passed in is ignored: compareResult is the answer even for one equal to
    // localVersion.
    add(r, "compareVersion", "(Ljava/lang/String;)Z", [this](const Args&) { return JavaValue(settings_.compareResult); });
    // Registered so that the call finds a method; it has no effect.
    add(r, "checkTolvexUpdateVersion", "(II)V", [](const Args&) { return JavaValue(); });
    add(r, "showToast", "(Ljava/lang/String;)V", [this](const Args& a) {
        toasts_.push_back(a.at(0).asString());
        return JavaValue();
    });
    add(r, "getUpdateChannel", "()I", [this](const Args&) { return JavaValue(int32_t(settings_.updateChannel)); });
    add(r, "getNetWorkType", "()I", [this](const Args&) { return JavaValue(int32_t(settings_.networkType)); });
}

void UpdateHelper::restoreDefaults() {
    settings_ = Settings();
    downloads_.clear();
    toasts_.clear();
}

void UpdateHelper::offerUpdate(const std::string& first, const std::string& second, const std::string& url) {
    // The strings are captured by copy, since the caller's may be gone by the next frame.
    deliver([first, second, url] { Java_com_tolvex_orrin_cpp_UpdateHelper_showDialog(first, second, url); });
}

}  // namespace android
