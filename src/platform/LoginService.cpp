/*
 * Runs a login in two stages and keeps the resulting user in memory and in the settings store.
 * loginSdk starts the provider through the plugin; Java answers through the slots filled by init,
 * with loginCallback or loginError. A provider success sets the user in memory and asks the
 * server, whose answer reaches serverResult; only a zero code there stores the user and fetches
 * the avatar. The stored callback and the running flag tie these steps together.
 */
#include "platform/LoginService.h"

#include "android/NativeCallbacks.h"
#include "core/CommonManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "net/DialogBridge.h"
#include "net/KelHttpClient.h"
#include "platform/LoginPlugin.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {
LoginService* s_instance = nullptr;
}

LoginService* LoginService::getInstance() {
    if (!s_instance) {
        LoginService* service = new LoginService();
        // Published before the setup below, so a getInstance call made during that setup gets this
        // object instead of building a second one.
        s_instance = service;
        UserDefault* store = UserDefault::getInstance();
        service->userId_ = store->getStringForKey("uid");
        service->userUuid_ = store->getStringForKey("uuid");
        // A store without "utype" gives LOGIN_NONE.
        service->loginType_ = static_cast<LoginType>(store->getIntegerForKey("utype", LOGIN_NONE));
        service->userName_ = store->getStringForKey("uname");
        service->userPic_ = store->getStringForKey("upic");
        service->fetchAvatarIfMissing();
        service->init();
        service->autorelease();
    }
    return s_instance;
}

void LoginService::destroyInstance() {
    LoginService* gone = s_instance;
    // Cleared before the release, so nothing that runs during destruction can get the dying
    // service from getInstance.
    s_instance = nullptr;
    if (gone) gone->release();
}

// The plugin keeps itself alive; the service it was made for lets it go.
LoginService::~LoginService() {
    if (plugin_) plugin_->release();
}

bool LoginService::init() {
    plugin_ = LoginPlugin::create();
    auto& slots = android::NativeCallbacks::getInstance()->loginHelper;
    // The slots capture no service pointer. A Java answer that comes after destroyInstance
    // therefore makes a new service instead of reaching the old one.
    slots.loginCallback = [](const std::string& uid, const std::string& name, const std::string& picture, int type) {
        LoginService::getInstance()->loginCallback(uid, name, picture, static_cast<LoginType>(type));
    };
    slots.loginError = [](int code) { LoginService::getInstance()->loginError(code); };
    // This reference outlasts the autorelease in getInstance; destroyInstance gives it back.
    retain();
    return true;
}

bool LoginService::isPlainFileName(const std::string& name) {
    // The explicit length of 3 keeps the NUL byte in the search set, where a plain C string would
    // end before it. So "12" passes and "a/b" does not.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string LoginService::avatarPath() const {
    if (!isPlainFileName(userId_)) return std::string();
    return FileUtils::getInstance()->getWritablePath() + userId_ + ".png";
}

// An avatar already on disk is kept as it is, even if the picture address has changed; loginOut
// deletes the file. An id without an avatar path ends here too.
void LoginService::fetchAvatarIfMissing() {
    const std::string path = avatarPath();
    if (path.empty() || FileUtils::getInstance()->isFileExist(path)) return;
    CommonManager::getInstance()->downFile(userId_ + ".png", userPic_, nullptr, false);
}

void LoginService::loginSdk(LoginType type, Callback callback) {
    DialogBridge::showLoading();
    // Must come before the provider call, since loginError ignores errors while this is false and
    // a missing Java method reports its error within that call.
    isLogin_ = true;
    if (plugin_) {
        switch (type) {
        case LOGIN_TOLVEX: plugin_->tolLogin(); break;
        case LOGIN_QQ: plugin_->qqLogin(); break;
        case LOGIN_WECHAT: plugin_->wchatLogin(); break;
        default: break;
        }
    }
    callback_ = std::move(callback);
}

void LoginService::loginCallback(std::string uid, std::string name, std::string picture, LoginType type) {
    // The provider stage is over, so a later loginError is ignored and cannot log out the user
    // being set here.
    isLogin_ = false;
    setUserId(uid);
    setUserName(name);
    setUserPic(picture);
    setLoginType(type);
    std::shared_ptr<KelHttpClient> client = KelHttpClient::create();
    if (!client) {
        // Takes the same path as a refused server login, so the loading layer still goes.
        serverResult(-1);
        return;
    }
    // Through the instance: the answer may come after the service it was asked for is gone.
    client->setCallBack([](int code) {
        if (s_instance) s_instance->serverResult(code);
    });
    client->login(type, uid, name);
}

void LoginService::serverResult(int code) {
    // Comes before the callback check so that the layer goes even when nobody waits for the
    // result.
    DialogBridge::removeLoading();
    if (!callback_) return;
    // A copy: the callback may start another login, which replaces the stored one.
    Callback callback = callback_;
    // Any non-zero code reaches the caller as -1, and the store is left as it was.
    if (code != 0) {
        callback(-1);
        return;
    }
    // Stored first: whatever reports the avatar's download then knows the user's data as personal.
    saveUserInfo();
    fetchAvatarIfMissing();
    callback(0);
}

void LoginService::loginError(int code) {
    if (!isLogin_) return;
    DialogBridge::removeLoading();
    // Logged out before the callback runs, so the callback already sees an empty user.
    loginOut();
    // Cleared before the callback, which may start a new login; clearing it afterwards would make
    // that login's errors be ignored.
    isLogin_ = false;
    // A copy, because a new login started inside the callback replaces callback_ while it is
    // running.
    Callback callback = callback_;
    if (callback) callback(code);
}

// The order matters: the avatar path needs the user id and the provider needs the login type, so
// both are used before they are cleared. A WeChat user, for example, gives Java's logout 6, and
// only then does the type become -1. The final save overwrites the stored user, so the next start
// reads nobody.
void LoginService::loginOut() {
    const std::string path = avatarPath();
    FileUtils* files = FileUtils::getInstance();
    if (!path.empty() && files->isFileExist(path)) files->removeFile(path);
    if (plugin_) plugin_->logout(loginType_);
    setUserId("");
    setUserName("");
    setUserPic("");
    setUserUuid("");
    setLoginType(LOGIN_NONE);
    saveUserInfo();
}

void LoginService::updateTime() {
    std::shared_ptr<KelHttpClient> client = KelHttpClient::create();
    // The uuid goes in the place where loginCallback sends the provider's uid. With no result
    // callback set, serverResult does not run, and the loading layer and the stored user stay
    // untouched.
    if (client) client->login(loginType_, userUuid_, userName_);
}

void LoginService::share(std::string title, std::string text, std::string imagePath, std::string link, int a,
                         int b) {
    if (plugin_) plugin_->share(title, text, imagePath, link, a, b);
}

// These keys and types must match the reads in getInstance.
void LoginService::saveUserInfo() {
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("uid", userId_);
    store->setStringForKey("uuid", userUuid_);
    store->setIntegerForKey("utype", loginType_);
    store->setStringForKey("uname", userName_);
    store->setStringForKey("upic", userPic_);
}

// LoginPlugin does not override checkWx, so the answer is true with or without it.
bool LoginService::checkWx() { return plugin_ ? plugin_->checkWx() : true; }
