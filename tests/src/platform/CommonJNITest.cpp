/*
 * Checks with a table of calls that unzip and the keyboard hide reach the right Java class, method
 * and signature.
 */
#include <gtest/gtest.h>

#include "platform/CommonJNI.h"
#include "support/JavaBridgeCheck.h"

using android::JavaValue;
using testsupport::appClass;
using testsupport::voidCall;

// Null texts must arrive as Java nulls, not as empty strings or a dropped call. The keyboard row
// targets the engine's activity class instead of BluetoothUtils.
TEST(CommonJNITest, UnzipAndKeyboardHideReachTheirJavaMethods) {
    const JavaValue none;
    testsupport::checkJavaBridge({
        {"unzip", voidCall([] { CommonJNI_unzip("/w/a.zip", "/w/a/"); }), appClass("cpp/BluetoothUtils"), "unzip",
         "(Ljava/lang/String;Ljava/lang/String;)V", {JavaValue("/w/a.zip"), JavaValue("/w/a/")}, none, none, none},
        {"unzip with null texts", voidCall([] { CommonJNI_unzip(nullptr, nullptr); }), appClass("cpp/BluetoothUtils"),
         "unzip", "(Ljava/lang/String;Ljava/lang/String;)V", {JavaValue::null(), JavaValue::null()}, none, none, none},
        {"setHideKeyboard", voidCall([] { setHideKeyboard(); }), kEngineActivityClass, "setHide", "()V", {}, none,
         none, none},
    });
}
