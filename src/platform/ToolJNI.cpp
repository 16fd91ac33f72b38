/*
 * Calls static methods of one Java class for the update check, the store page and the version
 * text, logging after each call.
 */
#include "platform/ToolJNI.h"

#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JniHelper;

namespace {

std::string keltool() { return JniHelper::appClass("sdk_utils/Keltool"); }

}  // namespace

void ToolJNI_checkUpdate() {
    JniHelper::callStaticVoidMethod(keltool(), "checkUpdate", "()V");
    engine::log("ToolJNI_checkUpdate");
}

void ToolJNI_gotoAppStroe(bool flag) {
    // The Java method is spelled "gotoAppStore", unlike this function, and takes no argument, so
    // the flag appears only in the log.
    JniHelper::callStaticVoidMethod(keltool(), "gotoAppStore", "()V");
    engine::log("ToolJNI_gotoAppStroe %d", flag ? 1 : 0);
}

std::string ToolJNI_getAppVersion() {
    std::string version = JniHelper::callStaticStringMethod(keltool(), "getAppVersion", "()Ljava/lang/String;");
    engine::log("ToolJNI_getAppVersion %s", version.c_str());
    return version;
}

void ToolJNI_removeLaunchImage() {}
