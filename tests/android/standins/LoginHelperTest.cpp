#include <gtest/gtest.h>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"

using android::JavaLayer;
using android::JniHelper;
using android::LoginHelper;
using android::NativeCallbacks;

namespace {

TEST(LoginHelper, EachLoginAnswersAsTheSettingsSay) {
    JavaLayer::getInstance()->reset();
    std::vector<std::string> seen;
    auto& slots = NativeCallbacks::getInstance()->loginHelper;
    slots.loginCallback = [&](const std::string& uid, const std::string& name, const std::string&, int type) {
        seen.push_back("ok " + uid + " " + name + " " + std::to_string(type));
    };
    slots.loginError = [&](int code) { seen.push_back("error " + std::to_string(code)); };

    LoginHelper& stand = JavaLayer::getInstance()->loginHelper();
    const std::string cls = JniHelper::appClass("login/LoginHelper");
    struct Case {
        LoginHelper::Answer answer;
        const char* method;
    } cases[] = {{LoginHelper::Answer::Success, "wxLogin"},
                 {LoginHelper::Answer::Error, "tolLogin"},
                 {LoginHelper::Answer::Silent, "tolLogin"},
                 {LoginHelper::Answer::Success, "facebookLogin"}};
    stand.settings().uid = "42";
    stand.settings().name = "kid";
    stand.settings().errorCode = 3;
    for (const Case& c : cases) {
        // Set anew before every call; the answers differ although they arrive in the same frame.
        stand.settings().answer = c.answer;
        JniHelper::callStaticVoidMethod(cls, c.method, "()V");
    }
    JniHelper::callStaticVoidMethod(cls, "logout", "(I)V", {int32_t(4)});
    engine::Director::getInstance()->mainLoop(1.0f / 64);

    // The silent login adds no line, and facebookLogin fails with -1 although Success is set.
    EXPECT_EQ(seen, (std::vector<std::string>{"ok 42 kid 6", "error 3", "error -1"}));
    // Holds the login types, silent and failed ones included, but nothing for facebookLogin.
    EXPECT_EQ(stand.logins(), (std::vector<int>{6, 4, 4}));
    EXPECT_EQ(stand.logouts(), std::vector<int>{4});
    // The handlers refer to locals of this test.
    NativeCallbacks::getInstance()->clear();
}

}  // namespace
