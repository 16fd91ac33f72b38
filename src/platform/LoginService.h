#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "platform/LoginType.h"

class LoginPlugin;

// The signed-in user: a provider login through the Java layer, confirmed by the server login,
// kept in memory (read from the store when the service is made) and in the settings store ("uid", "uuid", "utype", "uname", "upic"), with the
// avatar picture in the writable folder. Main thread only; lives from first use to process end (or destroyInstance).
//
// The avatar file is "<writable><userId>.png". A user id that could name another folder (one with
// "/", "\" or a NUL byte) has no avatar file: nothing is fetched or deleted for it.
class LoginService : public engine::Ref {
public:
    using Callback = std::function<void(int)>;

    static LoginService* getInstance();
    // The next getInstance reads the stored user again; for a fresh start in one process.
    static void destroyInstance();
    ~LoginService() override;

    virtual bool init();
    virtual std::string getUserId() const { return userId_; }
    virtual void setUserId(std::string id) { userId_ = std::move(id); }
    virtual std::string getUserName() const { return userName_; }
    virtual void setUserName(std::string name) { userName_ = std::move(name); }
    virtual std::string getUserPic() const { return userPic_; }
    virtual void setUserPic(std::string pic) { userPic_ = std::move(pic); }
    virtual LoginType getLoginType() const { return loginType_; }
    virtual void setLoginType(LoginType type) { loginType_ = type; }
    virtual std::string getUserUuid() const { return userUuid_; }
    virtual void setUserUuid(std::string uuid) { userUuid_ = std::move(uuid); }
    virtual bool getIsLogin() const { return isLogin_; }

    // Shows the "loading" layer and starts the provider login of kind 4, 5 or 6. The callback
    // later gets 0 (server login done, user stored), -1 (the server login failed) or the
    // provider's error code (the user is then logged out); the loading layer goes in every case.
    void loginSdk(LoginType type, Callback callback);
    // Java: the provider login succeeded; the server login follows.
    void loginCallback(std::string uid, std::string name, std::string picture, LoginType type);
    // Java: the provider login failed. Ignored while no login is running.
    void loginError(int code);
    // Deletes the avatar, logs out of the provider and clears the user in memory and in the store.
    void loginOut();
    // Repeats the server login for the stored user, without a callback.
    void updateTime();
    void share(std::string title, std::string text, std::string imagePath, std::string link, int a, int b);
    void saveUserInfo();
    bool checkWx();

    // The avatar's full path, "" when the user id is not a plain file name.
    std::string avatarPath() const;
    static bool isPlainFileName(const std::string& name);

protected:
    LoginService() = default;

private:
    void serverResult(int code);
    void fetchAvatarIfMissing();

    std::string userId_;
    std::string userName_;
    std::string userPic_;
    LoginType loginType_ = LOGIN_NONE;
    std::string userUuid_;
    bool isLogin_ = false;
    LoginPlugin* plugin_ = nullptr;
    Callback callback_;
};
