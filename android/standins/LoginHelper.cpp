/*
 * Answers provider logins with a configured result and records what was asked. The three supported
 * methods share login, which notes the kind and then queues a success, an error or nothing, while
 * the Facebook and Twitter methods go straight to reportError. The kind noted at the start is also
 * the one handed to the success callback.
 */
#include "android/standins/LoginHelper.h"

#include "android/NativeMethods.h"

namespace android {

LoginHelper::LoginHelper() : JavaStandIn("login/LoginHelper") {}

void LoginHelper::install(JavaRegistry& r) {
    auto loginAs = [this](int type) {
        // type is captured by value because the parameter of loginAs is gone when the handler
        // runs: qqLogin later calls login(5).
        return [this, type](const Args&) {
            login(type);
            return JavaValue();
        };
    };
    add(r, "tolLogin", "()V", loginAs(kTolvex));
    add(r, "qqLogin", "()V", loginAs(kQQ));
    add(r, "wxLogin", "()V", loginAs(kWeChat));
    // No desktop provider for these two: they always fail.
    auto unsupported = [this](const Args&) {
        // Independent of the settings' answer, and not added to logins_.
        reportError(-1);
        return JavaValue();
    };
    add(r, "facebookLogin", "()V", unsupported);
    add(r, "twitterLogin", "()V", unsupported);
    add(r, "logout", "(I)V", [this](const Args& a) {
        logouts_.push_back(a.at(0).asInt());
        return JavaValue();
    });
}

void LoginHelper::restoreDefaults() {
    settings_ = Settings();
    logins_.clear();
    logouts_.clear();
}

void LoginHelper::login(int type) {
    logins_.push_back(type);
    switch (settings_.answer) {
        case Answer::Success: reportSuccess(settings_.uid, settings_.name, settings_.picture, type); break;
        case Answer::Error: reportError(settings_.errorCode); break;
        case Answer::Silent: break;
    }
}

void LoginHelper::reportSuccess(const std::string& uid, const std::string& name, const std::string& picture,
                                int type) {
    deliver([uid, name, picture, type] {
        Java_com_tolvex_orrin_login_LoginHelper_loginCallback(uid, name, picture, type);
    });
}

void LoginHelper::reportError(int code) {
    deliver([code] { Java_com_tolvex_orrin_login_LoginHelper_loginError(code); });
}

}  // namespace android
