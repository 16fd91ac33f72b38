#include "platform/LoginService.h"

#include <gtest/gtest.h>

#include <optional>

#include "src/net/NetFixture.h"
#include "support/MainLoopWaiter.h"
#include "android/JavaLayer.h"
#include "engine/platform/UserDefault.h"
#include "net/DialogBridge.h"

using testsupport::MainLoopWaiter;

namespace {

// The service is destroyed before and after a test, so state held in memory, such as a user id or
// a waiting callback, cannot reach the next one. The hooks capture this and are reset in TearDown
// before the fixture goes away. Layers are logged as +name:type when shown and -name when removed,
// which lets a test compare their order as plain text.
class LoginServiceTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        android::JavaLayer::getInstance()->reset();
        LoginService::destroyInstance();
        DialogBridge::Hooks hooks;
        hooks.showLayer = [this](const std::string& name, int type) {
            layers_.push_back("+" + name + ":" + std::to_string(type));
        };
        hooks.removeLayer = [this](const std::string& name) { layers_.push_back("-" + name); };
        hooks.isSceneRunning = [] { return false; };
        DialogBridge::setHooks(hooks);
    }
    void TearDown() override {
        DialogBridge::resetHooks();
        LoginService::destroyInstance();
        NetFixture::TearDown();
    }

    android::LoginHelper& helper() { return android::JavaLayer::getInstance()->loginHelper(); }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // Prepares a login that succeeds: the avatar file exists on the server, user_login answers
    // with a uuid, and the provider reports user 42. A test changes one of these parts afterwards
    // to get its failure.
    void startWithAvatar() {
        startServer();
        writeFile(dataDir() + "/files/avatar/42.png", "avatar-42");
        server_->setReply("LoginZan", "user_login", R"({"error":0,"info":{"uuid":"u-123"}})");
        helper().settings().uid = "42";
        helper().settings().name = "Ann";
        helper().settings().picture = server_->baseUrl() + "avatar/42.png";
    }

    // Runs a provider login of kind 4 and waits for the service's answer.
    std::optional<int> login() {
        // An optional tells a missing answer from code 0. Reaching the time limit is reported
        // here, and the caller's comparison then fails too.
        std::optional<int> result;
        LoginService::getInstance()->loginSdk(LOGIN_TOLVEX, [&result](int code) { result = code; });
        EXPECT_TRUE(MainLoopWaiter::waitUntil([&] { return result.has_value(); }));
        return result;
    }

    // The default "unset" separates a cleared key from an absent one: after a logout the keys
    // still exist and hold empty text, and utype holds -1 instead of 99.
    void expectStoreEmpty() {
        EXPECT_EQ(store()->getStringForKey("uid", "unset"), "");
        EXPECT_EQ(store()->getStringForKey("uuid", "unset"), "");
        EXPECT_EQ(store()->getStringForKey("uname", "unset"), "");
        EXPECT_EQ(store()->getStringForKey("upic", "unset"), "");
        EXPECT_EQ(store()->getIntegerForKey("utype", 99), -1);
    }

    std::vector<std::string> layers_;
};

}  // namespace

// The provider answers first, then the server, and the user is stored with data from both: uid,
// name and picture from the provider, uuid from the server.
TEST_F(LoginServiceTest, ProviderAndServerSuccessStoreTheUser) {
    startWithAvatar();
    EXPECT_EQ(login(), 0);
    EXPECT_EQ(layers_, (std::vector<std::string>{"+loading:90001", "-loading"}));
    EXPECT_EQ(helper().logins(), std::vector<int>{4});
    EXPECT_EQ(store()->getStringForKey("uid"), "42");
    EXPECT_EQ(store()->getStringForKey("uuid"), "u-123");
    EXPECT_EQ(store()->getIntegerForKey("utype"), 4);
    EXPECT_EQ(store()->getStringForKey("uname"), "Ann");
    EXPECT_EQ(store()->getStringForKey("upic"), server_->baseUrl() + "avatar/42.png");
    EXPECT_FALSE(LoginService::getInstance()->getIsLogin());

    auto requests = server_->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].route, "LoginZan_user_login");
    EXPECT_EQ(requests[0].field("login_type"), "4");
    // user_id and nick_name travel encoded and are decoded before the comparison, while login_type
    // is sent as plain text.
    EXPECT_EQ(server_->decodeField(requests[0].field("user_id")), std::optional<std::string>("42"));
    EXPECT_EQ(server_->decodeField(requests[0].field("nick_name")), std::optional<std::string>("Ann"));
    // The avatar is fetched separately from the login answer, so the file may appear after the
    // callback has run and needs its own wait.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists("42.png"); }));
    EXPECT_EQ(readFile(writable() + "42.png"), "avatar-42");
}

// The provider succeeds in these cases and the server step fails, so -1 comes from the service
// itself. The cases share one server and build on each other's state; stopping it comes last
// because nothing could answer after that.
TEST_F(LoginServiceTest, ServerFailureReportsMinusOneAndStoresNothing) {
    struct Case {
        const char* what;
        std::function<void(sim::AppServer&)> arrange;
    } cases[] = {
        {"refused", [](sim::AppServer& s) { s.setReply("LoginZan", "user_login", R"({"error":3,"info":null})"); }},
        {"status", [](sim::AppServer& s) { s.setFault("LoginZan", "user_login", sim::ServerFault::withStatus(502)); }},
        {"empty body", [](sim::AppServer& s) { s.setFault("LoginZan", "user_login", sim::ServerFault::emptyBody()); }},
        {"down", [](sim::AppServer& s) { s.stop(); }},
    };
    startWithAvatar();
    for (const Case& c : cases) {
        layers_.clear();
        c.arrange(*server_);
        EXPECT_EQ(login(), -1) << c.what;
        EXPECT_EQ(layers_, (std::vector<std::string>{"+loading:90001", "-loading"})) << c.what;
        EXPECT_FALSE(store()->hasKey("uid")) << c.what;
        EXPECT_FALSE(store()->hasKey("uuid")) << c.what;
        EXPECT_EQ(LoginService::getInstance()->getUserId(), "42") << c.what;  // kept in memory only
    }
}

// The first login fills the store and the folder, so that the second has something to clear. The
// provider's error code 2 is passed on unchanged, and the logout goes to Java with the kind of the
// user who was logged in.
TEST_F(LoginServiceTest, ProviderFailureLogsOut) {
    startWithAvatar();
    EXPECT_EQ(login(), 0);
    // Without this wait the later check that the file is gone could pass simply because the
    // download had not finished.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists("42.png"); }));
    helper().settings().answer = android::LoginHelper::Answer::Error;
    helper().settings().errorCode = 2;
    layers_.clear();
    EXPECT_EQ(login(), 2);
    EXPECT_EQ(layers_, (std::vector<std::string>{"+loading:90001", "-loading"}));
    EXPECT_EQ(helper().logouts(), std::vector<int>{4});
    EXPECT_FALSE(exists("42.png"));
    expectStoreEmpty();
    EXPECT_EQ(LoginService::getInstance()->getLoginType(), LOGIN_NONE);
}

// The silent provider leaves the first login waiting. When the second finds no tolLogin method,
// the failure goes to the callback held at that moment, which is still the first. The second
// callback hears nothing, so its caller cannot count on an answer here.
TEST_F(LoginServiceTest, MissingJavaMethodFailsBeforeTheNewCallbackIsKept) {
    startWithAvatar();
    helper().settings().answer = android::LoginHelper::Answer::Silent;
    std::vector<std::string> heard;
    LoginService::getInstance()->loginSdk(LOGIN_TOLVEX, [&](int code) { heard.push_back("first " + std::to_string(code)); });
    android::JavaLayer::getInstance()->registry().removeMethod(
        android::JavaLayer::getInstance()->registry().appClass("login/LoginHelper"), "tolLogin");
    LoginService::getInstance()->loginSdk(LOGIN_TOLVEX, [&](int code) { heard.push_back("second " + std::to_string(code)); });
    EXPECT_EQ(heard, std::vector<std::string>{"first -1"});
    EXPECT_FALSE(LoginService::getInstance()->getIsLogin());
}

// No login is in progress, so the error must not trigger the logout seen after a real provider
// failure, which would wipe uid 7.
TEST_F(LoginServiceTest, ErrorWithoutARunningLoginDoesNothing) {
    store()->setStringForKey("uid", "7");
    LoginService::getInstance()->loginError(5);
    EXPECT_EQ(store()->getStringForKey("uid"), "7");
    EXPECT_TRUE(layers_.empty());
}

// An unknown kind passes the common start, which sets the login flag and shows the loading layer,
// but matches no provider. Nothing ends that state within the test.
TEST_F(LoginServiceTest, OtherKindShowsLoadingAndStartsNothing) {
    LoginService::getInstance()->loginSdk(static_cast<LoginType>(9), [](int) { ADD_FAILURE(); });
    EXPECT_TRUE(LoginService::getInstance()->getIsLogin());
    EXPECT_EQ(layers_, std::vector<std::string>{"+loading:90001"});
    // Runs the loop for a while so that a delayed provider call would show up too.
    MainLoopWaiter::runFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(helper().logins().empty());
}

TEST_F(LoginServiceTest, LogoutClearsTheUser) {
    store()->setStringForKey("uid", "42");
    store()->setStringForKey("uuid", "u-1");
    store()->setIntegerForKey("utype", 4);
    store()->setStringForKey("uname", "Ann");
    store()->setStringForKey("upic", "");
    writeFile(writable() + "42.png", "avatar");
    // Made after the store is filled, since the constructor reads it; the uuid check proves that
    // the stored user was loaded.
    LoginService* service = LoginService::getInstance();
    EXPECT_EQ(service->getUserUuid(), "u-1");
    service->loginOut();
    EXPECT_FALSE(exists("42.png"));
    EXPECT_EQ(helper().logouts(), std::vector<int>{4});
    expectStoreEmpty();
}

TEST_F(LoginServiceTest, StoredUserIsSentAgainAtStart) {
    startWithAvatar();
    store()->setStringForKey("uid", "42");
    store()->setStringForKey("uuid", "u-old");
    store()->setIntegerForKey("utype", 4);
    store()->setStringForKey("uname", "Ann");
    store()->setStringForKey("upic", server_->baseUrl() + "avatar/42.png");
    LoginService* service = LoginService::getInstance();  // made now: reads the store, fetches the avatar
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists("42.png"); }));
    // Drops the avatar request, so the single request counted below is the one updateTime sends.
    server_->clearRequests();
    service->updateTime();
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return service->getUserUuid() == "u-123"; }));
    auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(server_->decodeField(requests[0].field("user_id")), std::optional<std::string>("42"));
    EXPECT_EQ(requests[0].field("login_type"), "4");
    EXPECT_EQ(store()->getStringForKey("uuid"), "u-old");  // memory only
}

// The avatar is saved under the user id plus .png, so an id with a slash, a backslash or a zero
// byte gets no path and no download. The login itself still succeeds with 0.
TEST_F(LoginServiceTest, UserIdCannotMoveTheAvatar) {
    startWithAvatar();
    writeFile(dataDir() + "/files/avatar/x.png", "payload");
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after "a".
    for (const std::string& id : std::vector<std::string>{"../escaped", "a/b", "..\\escaped", std::string("a\0b", 3)}) {
        helper().settings().uid = id;
        helper().settings().picture = server_->baseUrl() + "avatar/x.png";
        server_->clearRequests();
        EXPECT_EQ(login(), 0);
        EXPECT_EQ(LoginService::getInstance()->avatarPath(), "");
        // Gives a download the time to start, so that the absence of an avatar request means
        // something.
        MainLoopWaiter::runFor(std::chrono::milliseconds(100));
        for (const auto& r : server_->requests()) EXPECT_EQ(r.route.find("avatar"), std::string::npos) << id;
        EXPECT_FALSE(std::filesystem::exists(top_ / "escaped.png"));
        EXPECT_FALSE(std::filesystem::exists(top_ / "escaped"));
    }
    EXPECT_TRUE(LoginService::isPlainFileName("42"));
    EXPECT_TRUE(LoginService::isPlainFileName(".."));  // becomes "...png", still in the folder
}

// The caller passes a path relative to the app's resources, and Java receives it with files/ in
// front.
TEST_F(LoginServiceTest, ShareGoesToJavaWithTheFilesPrefix) {
    LoginService::getInstance()->share("t", "x", "res/ui/share.png", "http://link", 2, 1);
    auto shares = android::JavaLayer::getInstance()->shareSDKUtils().shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].imagePath, "files/res/ui/share.png");
    EXPECT_EQ(shares[0].title, "t");
    EXPECT_EQ(shares[0].first, 2);
    EXPECT_EQ(shares[0].second, 1);
}
