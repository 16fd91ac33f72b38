#pragma once

#include <string>
#include <vector>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop LoginHelper: each provider login answers at the next frame as the settings say, with
// loginCallback (the settings' user and the provider's kind) or loginError.
class LoginHelper : public JavaStandIn {
public:
    enum class Answer { Success, Error, Silent };

    struct Settings {
        Answer answer = Answer::Success;
        std::string uid = "10001";
        std::string name = "orrin";
        std::string picture;
        int errorCode = 2;
    };

    // Login kinds Java passes back: the Tolvex account, QQ, WeChat.
    static constexpr int kTolvex = 4;
    static constexpr int kQQ = 5;
    static constexpr int kWeChat = 6;

    LoginHelper();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override;

    Settings& settings() { return settings_; }
    // Kinds of the logins started, in order.
    const std::vector<int>& logins() const { return logins_; }
    // Kinds passed to logout, in order.
    const std::vector<int>& logouts() const { return logouts_; }

    // Java reporting a result now (at the next frame), whatever the settings say.
    void reportSuccess(const std::string& uid, const std::string& name, const std::string& picture, int type);
    void reportError(int code);

private:
    void login(int type);

    Settings settings_;
    std::vector<int> logins_;
    std::vector<int> logouts_;
};

}  // namespace android
