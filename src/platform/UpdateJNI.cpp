/*
 * Turns plain C++ calls into static Java calls on two app classes and logs each one with its
 * arguments or its answer, except for the toast text. The functions keep no state and do not
 * depend on each other, so they need no order. The text after the method name is the JNI
 * signature: it has to match the Java declaration exactly, or the method is not found.
 */
#include "platform/UpdateJNI.h"

#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JavaValue;
using android::JniHelper;

namespace {

// The full class name is built anew for each call; appClass() adds what belongs in front of the
// short name.
std::string updateHelper() { return JniHelper::appClass("cpp/UpdateHelper"); }
std::string appActivity() { return JniHelper::appClass("cpp/AppActivity"); }

}  // namespace

void UpdateJNI_downloadVersion(const std::string& url) {
    JniHelper::callStaticVoidMethod(updateHelper(), "download", "(Ljava/lang/String;)V", {JavaValue(url)});
    engine::log("UpdateJNI_downloadVersion %s", url.c_str());
}

std::string UpdateJNI_getLocalVersionNumber() {
    std::string version = JniHelper::callStaticStringMethod(updateHelper(), "getLocalVersionNumber",
                                                            "()Ljava/lang/String;");
    engine::log("UpdateJNI_getLocalVersionNumber %s", version.c_str());
    return version;
}

bool UpdateJNI_compareVersion(const std::string& version) {
    // Z in the signature is Java's boolean, so the answer is read with the boolean call and logged
    // as 1 or 0.
    const bool answer =
        JniHelper::callStaticBooleanMethod(updateHelper(), "compareVersion", "(Ljava/lang/String;)Z", {JavaValue(version)});
    engine::log("UpdateJNI_compareVersion %s: %d", version.c_str(), answer ? 1 : 0);
    return answer;
}

void UpdateJNI_checkTolvexUpdateVersion(int num, int isTip) {
    // (II)V means two Java ints in and nothing back; the casts make the values 32 bits wide, as a
    // Java int is.
    JniHelper::callStaticVoidMethod(updateHelper(), "checkTolvexUpdateVersion", "(II)V",
                                    {JavaValue(int32_t(num)), JavaValue(int32_t(isTip))});
    engine::log("UpdateJNI_checkTolvexUpdateVersion %d %d", num, isTip);
}

void UpdateJNI_showToast(const std::string& text) {
    JniHelper::callStaticVoidMethod(updateHelper(), "showToast", "(Ljava/lang/String;)V", {JavaValue(text)});
    engine::log("UpdateJNI_showToast");
}

int UpdateJNI_getUpdateChannel() {
    const int channel = JniHelper::callStaticIntMethod(updateHelper(), "getUpdateChannel", "()I");
    engine::log("UpdateJNI_getUpdateChannel %d", channel);
    return channel;
}

int UpdateJNI_getNetWorkType() {
    const int type = JniHelper::callStaticIntMethod(updateHelper(), "getNetWorkType", "()I");
    engine::log("UpdateJNI_getNetWorkType %d", type);
    return type;
}

void UpdateJNI_killProcess() {
    JniHelper::callStaticVoidMethod(appActivity(), "killProcess", "()V");
    // Comes after the call, so this line appears in the log only if the Java method returns.
    engine::log("UpdateJNI_killProcess");
}

void UpdateJNI_takePhoto(int kind) {
    JniHelper::callStaticVoidMethod(appActivity(), "takePhoto", "(I)V", {JavaValue(int32_t(kind))});
    engine::log("UpdateJNI_takePhoto %d", kind);
}
