/*
 * Forwards two one-off requests to static Java methods, without results, and logs each one after
 * the call.
 */
#include "platform/CommonJNI.h"

#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JavaValue;
using android::JniHelper;

void CommonJNI_unzip(const char* zipPath, const char* folder) {
    JniHelper::callStaticVoidMethod(JniHelper::appClass("cpp/BluetoothUtils"), "unzip",
                                    "(Ljava/lang/String;Ljava/lang/String;)V", {JavaValue(zipPath), JavaValue(folder)});
    // Printing %s needs a real pointer, so a null path is logged as "(null)".
    engine::log("CommonJNI_unzip %s %s", zipPath ? zipPath : "(null)", folder ? folder : "(null)");
}

void setHideKeyboard() {
    JniHelper::callStaticVoidMethod(kEngineActivityClass, "setHide", "()V");
    engine::log("setHideKeyboard");
}
