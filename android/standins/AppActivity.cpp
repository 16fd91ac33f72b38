/*
 * Keeps a record of two requests from native code and lets the host send two Java reports back.
 * Nothing here answers a request by itself: saveSucess and cancel go out when reportSaved or
 * reportCancel is called.
 */
#include "android/standins/AppActivity.h"

#include "android/NativeMethods.h"

namespace android {

AppActivity::AppActivity() : JavaStandIn("cpp/AppActivity") {}

void AppActivity::install(JavaRegistry& r) {
    // A desktop process is not killed for the app; the request is counted.
    add(r, "killProcess", "()V", [this](const Args&) {
        ++killRequests_;
        return JavaValue();
    });
    add(r, "takePhoto", "(I)V", [this](const Args& a) {
        lastPhotoRequest_ = a.at(0).asInt();
        return JavaValue();
    });
}

void AppActivity::restoreDefaults() {
    killRequests_ = 0;
    // -1 stands for no photo request since the last reset.
    lastPhotoRequest_ = -1;
}

void AppActivity::reportSaved(const std::string& path) {
    deliver([path] { Java_com_tolvex_orrin_cpp_AppActivity_saveSucess(path); });
}

void AppActivity::reportCancel() {
    deliver([] { Java_com_tolvex_orrin_cpp_AppActivity_cancel(); });
}

}  // namespace android
