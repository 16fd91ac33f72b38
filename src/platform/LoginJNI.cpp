/*
 * Starts provider logins, logs out and shares by calling static Java methods by name. The login
 * functions run through callLogin, which turns a missing method into a login error at once; logout
 * and share report nothing back to the service.
 */
#include "platform/LoginJNI.h"

#include <cstdint>

#include "android/JniHelper.h"
#include "platform/LoginService.h"

using android::JavaValue;
using android::JniHelper;

namespace {

// The error arrives inside this call, and LoginService acts on it only because loginSdk has
// already marked a login as running.
void callLogin(const char* method) {
    bool found = false;
    JniHelper::callStaticVoidMethod(JniHelper::appClass("login/LoginHelper"), method, "()V", {}, &found);
    if (!found) LoginService::getInstance()->loginError(-1);
}

}  // namespace

void LoginJNI_tolLogin() { callLogin("tolLogin"); }

void LoginJNI_qqLogin() { callLogin("qqLogin"); }

// The Java name is "wxLogin", unlike the C++ one; the lookup needs it exactly.
void LoginJNI_wchatLogin() { callLogin("wxLogin"); }

void LoginJNI_facebookLogin() { callLogin("facebookLogin"); }

void LoginJNI_twitterLogin() { callLogin("twitterLogin"); }

void LoginJNI_logout(int type) {
    JniHelper::callStaticVoidMethod(JniHelper::appClass("login/LoginHelper"), "logout", "(I)V",
                                    {JavaValue(static_cast<int32_t>(type))});
}

void LoginJNI_shareTo(const std::string& title, const std::string& text, const std::string& imagePath,
                      const std::string& link, int a, int b) {
    // Four strings, then two ints: the argument list must keep the signature's order and count.
    JniHelper::callStaticVoidMethod(
        JniHelper::appClass("sdk_utils/ShareSDKUtils"), "share",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V",
        {JavaValue(title), JavaValue(text), JavaValue(imagePath), JavaValue(link), JavaValue(static_cast<int32_t>(a)),
         JavaValue(static_cast<int32_t>(b))});
}
