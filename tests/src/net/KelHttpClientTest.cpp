/*
 * Sends requests through KelHttpClient to a test server and checks both ends: the exact signed
 * form that arrives, and the result code, stored data and dialogs that follow from the reply. A
 * typical test sets a reply or fault for one route and sends through run(), which gives up its own
 * reference to the client and steps the main loop until the request is over. The test then reads
 * CommonManager, CourseManager or LoginService, the singletons into which replies are stored.
 * Other tests cover how long a client lives, what happens without a callback, and the pictures and
 * icons that are fetched by further transfers after the list reply.
 */
#include "net/KelHttpClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/MainLoopWaiter.h"
#include "src/net/NetFixture.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/crypto/Md5.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/network/TransferWorker.h"
#include "engine/scene/Scene.h"
#include "net/CourseManager.h"
#include "net/DialogBridge.h"
#include "platform/LoginService.h"

using testsupport::MainLoopWaiter;

namespace {

// Dialogs and the scene query are redirected to members of the fixture, so a test can read what
// would have been shown and pretend that no scene is running.
class KelHttpClientTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        DialogBridge::Hooks hooks;
        hooks.showDialog = [this](const std::string& title, const std::string& text) {
            dialogs_.push_back(title + "|" + text);
        };
        hooks.isSceneRunning = [this] { return sceneRunning_; };
        DialogBridge::setHooks(hooks);
        // Language 0 is what makes the FAQ request carry version=1 in the exact forms below.
        CommonManager::getInstance()->language = 0;
    }
    void TearDown() override {
        // The hooks capture this fixture, so they have to be taken back before it is destroyed.
        DialogBridge::resetHooks();
        NetFixture::TearDown();
    }

    // Sends one request and steps the main loop until its callback ran.
    std::optional<int> run(const std::function<void(KelHttpClient&)>& send, bool withCallback = true) {
        std::optional<int> result;
        auto client = KelHttpClient::create();
        if (withCallback) client->setCallBack([&result](int code) { result = code; });
        // The pointer is tested because this SetUp does not start a server; the tests that need
        // one call startServer themselves.
        const size_t before = server_ ? server_->requests().size() : 0;
        // A weak pointer can watch the client without keeping it alive. A second shared pointer
        // here would make the wait for its end run out.
        std::weak_ptr<KelHttpClient> watch = client;
        send(*client);
        // The last reference outside the request is dropped before the reply comes, so each use of
        // run() also relies on the request keeping its client alive.
        client.reset();
        if (withCallback) {
            EXPECT_TRUE(MainLoopWaiter::waitUntil([&] { return result.has_value(); }));
        } else {
            EXPECT_TRUE(MainLoopWaiter::waitUntil([&] { return watch.expired(); }));
        }
        if (server_) {
            EXPECT_GE(server_->requests().size(), before);
        }
        return result;
    }

    // A small real PNG, with `tail` after its end so that two pictures differ.
    static std::string picture(const std::string& tail) {
        // Bytes after the end chunk of a PNG are not part of the image, so the result still counts
        // as a picture.
        return readFile(std::string(ORRIN_SOURCE_DIR) + "/sim/data/server/files/notice/n1.png") + tail;
    }

    // Builds the fields that all forms begin with. The hash covers the two names, the time and the
    // suffix with nothing between them, so "NoticeZan" and "zan_notice" enter it as
    // "NoticeZanzan_notice" followed by the time.
    static std::string signedHead(const std::string& con, const std::string& act) {
        const std::string time = std::to_string(kTime);
        return "con=" + con + "&act=" + act + "&time=" + time +
               "&auth_code=" + engine::Md5::hexOf(con + act + time + kSuffix) + "&customer_id=1";
    }

    std::vector<std::string> dialogs_;
    bool sceneRunning_ = true;
};

}  // namespace

TEST_F(KelHttpClientTest, EachRequestPostsItsExactSignedForm) {
    startServer();
    // Among the forms below, login is the one that carries this id, in encoded form. The course
    // list sends user_id=1 whatever is set here.
    LoginService::getInstance()->setUserId("42");
    // Each body is compared as a whole, so a missing, extra or reordered field fails. The second
    // argument of login does not appear in its form at all.
    struct Case {
        std::function<void(KelHttpClient&)> send;
        std::string body;
    } cases[] = {
        {[](KelHttpClient& c) { c.checkVersion(); },
         signedHead("FirmZanUpdate", "check_update") + "&update_type=1&version_cc=&version_bal=&version_code="},
        {[](KelHttpClient& c) { c.getCourseList(1); },
         signedHead("CourseDownload", "get_course_list") + "&user_id=1&page=1&type_id=1"},
        {[](KelHttpClient& c) { c.getQuestions(2); }, signedHead("FaqZan", "get_faq_list") + "&page=2&version=1"},
        {[](KelHttpClient& c) { c.getNotice(); }, signedHead("NoticeZan", "zan_notice") + "&page=1&device_type=1"},
        {[](KelHttpClient& c) { c.sendMainSn("SN-0042"); }, signedHead("SnZan", "record_sn") + "&sn=SN-0042"},
        {[](KelHttpClient& c) { c.submitFeedBack(3, "abc", ""); },
         signedHead("Support", "getData") + "&model=2&type=3&content=" + KelHttpClient::kel_encode("abc") +
             "&contact_way="},
        {[](KelHttpClient& c) { c.login(LOGIN_TOLVEX, "ignored", "Ann"); },
         signedHead("LoginZan", "user_login") + "&login_type=4&user_id=" + KelHttpClient::kel_encode("42") +
             "&nick_name=" + KelHttpClient::kel_encode("Ann")},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes index 0 the request of that case.
        server_->clearRequests();
        EXPECT_EQ(run(c.send), 0) << c.body;
        auto requests = server_->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body, c.body);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/");
        EXPECT_EQ(requests[0].signature, sim::RecordedRequest::Signature::Good);
    }
    // The login was the last case and the list was cleared before it, so this is its form.
    // Decoding on the server shows that the encoding loses nothing.
    auto login = server_->requests()[0];
    EXPECT_EQ(server_->decodeField(login.field("user_id")), std::optional<std::string>("42"));
    EXPECT_EQ(server_->decodeField(login.field("nick_name")), std::optional<std::string>("Ann"));
}

TEST_F(KelHttpClientTest, FaqVersionIsTheLanguagePlusOne) {
    startServer();
    // Language 4 is sent as 5, just as language 0 is sent as 1 in the exact forms above.
    CommonManager::getInstance()->language = 4;
    run([](KelHttpClient& c) { c.getQuestions(1); });
    EXPECT_EQ(server_->requests().back().field("version"), "5");
}

// Encodes to Base64, puts suffix letters between the first characters, and replaces the three
// Base64 characters that are not letters or digits. Two of them, "+" and "=", have a meaning of
// their own in a form body, so they must not be sent as they are.
TEST_F(KelHttpClientTest, FieldEncodingInterleavesTheSuffix) {
    // Base64 "YWJj" with the first four suffix letters after its characters.
    EXPECT_EQ(KelHttpClient::kel_encode("abc"), "YQWWJEjR");
    EXPECT_EQ(KelHttpClient::kel_encode(""), "");
    // "a" is "YQ==": padding becomes the first mark.
    EXPECT_EQ(KelHttpClient::kel_encode("a"), "YQQW!E!R");
    // Longer texts: exactly seven letters, then the rest of the Base64 text.
    const std::string long64 = "aGVsbG8gd29ybGQ=";  // "hello world"
    // The first seven characters, aGVsbG8, take one letter each. The other nine, gd29ybGQ=, follow
    // without letters, with the padding replaced by its mark.
    EXPECT_EQ(KelHttpClient::kel_encode("hello world"), "aQGWVEsRbTGY8Ugd29ybGQ!");
    // Replacing a character does not change the length, so 16 characters and 7 letters make 23.
    EXPECT_EQ(KelHttpClient::kel_encode("hello world").size(), long64.size() + 7);
    // "+" and "/" get the other two marks.
    EXPECT_EQ(KelHttpClient::kel_encode("\xfb\xff"), "*Q~W8E!R");  // Base64 "+/8="
    // Below seven characters there is one letter for each of them, so 4 become 8.
    EXPECT_EQ(KelHttpClient::kel_encode("\xfb\xff").size(), 8u);
}

TEST_F(KelHttpClientTest, StrReplaceDoesNotRescanInsertedText) {
    // Each of the three letters is replaced once, which gives six. A search that started again
    // inside the inserted text would find new matches without end.
    EXPECT_EQ(KelHttpClient::str_replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(KelHttpClient::str_replace("a=b=", "=", "!"), "a!b!");
    // An empty search text matches at every position of a string, so it needs its own rule: the
    // subject comes back unchanged.
    EXPECT_EQ(KelHttpClient::str_replace("abc", "", "x"), "abc");
    EXPECT_EQ(KelHttpClient::str_replace("", "a", "b"), "");
}

TEST_F(KelHttpClientTest, Md5EndWritesHexAndAZeroByte) {
    engine::Md5 md5;
    md5.update("abc");
    char out[40];
    // Filling the buffer with a letter means that the ending zero must come from MD5End. It needs
    // 33 bytes, 32 for the hex digits and one for the zero.
    std::memset(out, 'x', sizeof out);
    KelHttpClient::MD5End(md5, out);
    // This is the published MD5 test value for "abc".
    EXPECT_STREQ(out, "900150983cd24fb0d6963f7d28e17f72");
}

// The callback gets the reply's own error number when there is one, and -1 when the transfer
// failed, the status was bad or the body was empty. A body that is not JSON, or that has no error
// number, gives 0.
TEST_F(KelHttpClientTest, ResultCodes) {
    startServer();
    // The arrange step changes the server just before the request. All cases use the same route,
    // so the code is the one thing that varies.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int code;
    } cases[] = {
        {"success", [] {}, 0},
        {"refused", [this] { server_->setReply("NoticeZan", "zan_notice", R"({"error":7,"info":[]})"); }, 7},
        {"refused without info", [this] { server_->setReply("NoticeZan", "zan_notice", R"({"error":7})"); }, 7},
        {"no info", [this] { server_->setReply("NoticeZan", "zan_notice", "{}"); }, 0},
        {"not json", [this] { server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::notJson()); }, 0},
        {"empty body", [this] { server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::emptyBody()); }, -1},
        {"status 404", [this] { server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::withStatus(404)); }, -1},
        {"status 500", [this] { server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::withStatus(500)); }, -1},
        {"dropped", [this] { server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::refuse()); }, -1},
        {"bad signature", [this] { server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::badSignature()); },
         sim::AppServer::kErrorBadSignature},
    };
    for (const Case& c : cases) {
        // Replies and faults stay set until they are cleared, so the case before would otherwise
        // decide this one too.
        server_->clearOverrides();
        c.arrange();
        EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), c.code) << c.what;
    }
}

TEST_F(KelHttpClientTest, NetworkDialogOnlyForATransportFailureWithCallbackAndScene) {
    startServer();
    // A 404 is an answer from the server and not a failure of the transfer. The callback gets -1
    // in both cases, so the code alone does not tell whether a dialog was due.
    server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::withStatus(404));
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), -1);
    EXPECT_TRUE(dialogs_.empty());  // a bad status shows nothing

    server_->stop();  // nothing listens now
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }, false), std::nullopt);
    EXPECT_TRUE(dialogs_.empty());  // no callback: silent

    sceneRunning_ = false;
    // The callback still hears of the failure. A missing scene holds back the dialog and nothing
    // else.
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), -1);
    EXPECT_TRUE(dialogs_.empty());  // no scene: silent

    sceneRunning_ = true;
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), -1);
    ASSERT_EQ(dialogs_.size(), 1u);
    // The hook joins title and text with a bar, so this compares both at once. The texts are
    // looked up by key because they depend on the language.
    const std::string expected = CommonManager::getInstance()->getStringByName("toast") + "|" +
                                 CommonManager::getInstance()->getStringByName("networkError");
    EXPECT_EQ(dialogs_[0], expected);
}

// The rule is a plain function of two flags, so it can be checked without a network or a scene.
// Both must be true.
TEST_F(KelHttpClientTest, DialogRuleDecision) {
    EXPECT_TRUE(DialogBridge::shouldShowNetworkError(true, true));
    EXPECT_FALSE(DialogBridge::shouldShowNetworkError(false, true));
    EXPECT_FALSE(DialogBridge::shouldShowNetworkError(true, false));
    EXPECT_FALSE(DialogBridge::shouldShowNetworkError(false, false));
}

TEST_F(KelHttpClientTest, DefaultSceneQueryIsTheDirectorsRunningScene) {
    // The isSceneRunning hook is left unset on purpose of this check, which makes the bridge ask
    // the Director.
    DialogBridge::Hooks hooks;
    hooks.showDialog = [this](const std::string& title, const std::string& text) { dialogs_.push_back(title); };
    DialogBridge::setHooks(hooks);
    DialogBridge::showNetworkError(true);
    EXPECT_TRUE(dialogs_.empty());
    // With a running scene the same call now shows its dialog, so the scene is what decided the
    // first one.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    DialogBridge::showNetworkError(true);
    EXPECT_EQ(dialogs_.size(), 1u);
    // The Director is shared by all tests, and a scene left running would change how later ones
    // behave.
    engine::Director::getInstance()->reset();
}

TEST_F(KelHttpClientTest, ReaderRunsBeforeTheCallback) {
    startServer();
    server_->setReply("FaqZan", "get_faq_list",
                      R"({"error":0,"info":[{"faq_id":"3","question":"q","content":"a"},5,{"faq_id":7}]})");
    // The size is taken inside the callback. If the list were stored after it, this would still be
    // 0 even though the checks further down passed.
    size_t seen = 0;
    auto client = KelHttpClient::create();
    bool done = false;
    client->setCallBack([&](int code) {
        EXPECT_EQ(code, 0);
        seen = CommonManager::getInstance()->getQuestionList().size();
        done = true;
    });
    client->getQuestions(1);
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return done; }));
    // The reply has three elements, but the bare number 5 is not an object and is skipped.
    EXPECT_EQ(seen, 2u);
    auto list = CommonManager::getInstance()->getQuestionList();
    EXPECT_EQ(list[0].faq_id, 3);
    EXPECT_EQ(list[0].question, "q");
    EXPECT_EQ(list[1].faq_id, 0);  // a number is not a decimal text
}

TEST_F(KelHttpClientTest, NullInfoEmptiesFaqButLeavesTheCatalogue) {
    startServer();
    // Both lists are seeded, because null is handled differently by the two readers: the questions
    // are emptied and the catalogue is left alone. Both requests still end with 0.
    CommonManager::getInstance()->setQuestionList({QuestionInfo{1, "q", "a"}});
    CourseListInfo entry;
    entry.courseId = 1;
    CourseManager::getInstance()->setCourseListInfo({entry});
    server_->setReply("FaqZan", "get_faq_list", R"({"error":0,"info":null})");
    server_->setReply("CourseDownload", "get_course_list", R"({"error":0,"info":null})");
    EXPECT_EQ(run([](KelHttpClient& k) { k.getQuestions(1); }), 0);
    EXPECT_EQ(run([](KelHttpClient& k) { k.getCourseList(1); }), 0);
    EXPECT_TRUE(CommonManager::getInstance()->getQuestionList().empty());
    EXPECT_EQ(CourseManager::getInstance()->getCourseListInfo().size(), 1u);

    // An empty array is a real answer, that there are no courses, and it does empty the catalogue.
    server_->setReply("CourseDownload", "get_course_list", R"({"error":0,"info":[]})");
    EXPECT_EQ(run([](KelHttpClient& k) { k.getCourseList(1); }), 0);
    EXPECT_TRUE(CourseManager::getInstance()->getCourseListInfo().empty());
}

TEST_F(KelHttpClientTest, RefusedReplyReadsNothing) {
    startServer();
    // The seeded question is the evidence. Had the reader run on this empty info, the list would
    // not still hold one entry.
    CommonManager::getInstance()->setQuestionList({QuestionInfo{1, "q", "a"}});
    server_->setReply("FaqZan", "get_faq_list", R"({"error":7,"info":[]})");
    EXPECT_EQ(run([](KelHttpClient& k) { k.getQuestions(1); }), 7);
    EXPECT_EQ(CommonManager::getInstance()->getQuestionList().size(), 1u);
}

TEST_F(KelHttpClientTest, LoginReplyStoresTheUuidBeforeTheCallback) {
    startServer();
    // The stored value is emptied first, so the one seen in the callback must come from this
    // reply.
    LoginService::getInstance()->setUserUuid("");
    server_->setReply("LoginZan", "user_login", R"({"error":0,"info":{"uuid":"u-777"}})");
    std::string seen;
    bool done = false;
    auto client = KelHttpClient::create();
    client->setCallBack([&](int) {
        // Reading inside the callback shows that a requester can use the new value as soon as it
        // is told.
        seen = LoginService::getInstance()->getUserUuid();
        done = true;
    });
    client->login(LOGIN_TOLVEX, "", "n");
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return done; }));
    EXPECT_EQ(seen, "u-777");

    // This reply has an info object without a uuid, and the value from the earlier login must
    // stay.
    server_->setReply("LoginZan", "user_login", R"({"error":0,"info":{"id":"x"}})");
    EXPECT_EQ(run([](KelHttpClient& k) { k.login(LOGIN_TOLVEX, "", "n"); }), 0);
    EXPECT_EQ(LoginService::getInstance()->getUserUuid(), "u-777");
}

TEST_F(KelHttpClientTest, RequesterCanDetachBeforeAndAfterTheReply) {
    startServer();
    server_->setReply("FaqZan", "get_faq_list", R"({"error":0,"info":[{"faq_id":"9"}]})");
    // The delay keeps the request open long enough for the callback to be removed before the reply
    // arrives.
    server_->setFault("FaqZan", "get_faq_list", sim::ServerFault::stall(200));
    bool called = false;
    std::shared_ptr<KelHttpClient> kept = KelHttpClient::create();
    kept->setCallBack([&](int) { called = true; });
    kept->getQuestions(1);
    // Assigning an empty function is how a requester detaches. It has to do so before anything its
    // callback refers to goes away.
    kept->setCallBack({});  // the requester goes away before the reply
    // Nobody is told of the reply now, so the wait looks for what the reader stores.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return CommonManager::getInstance()->getQuestionList().size() == 1; }));
    // A callback that came late would be missed without these extra steps of the main loop.
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);  // the reader ran, nobody was told
    kept->setCallBack({});  // and again, long after the reply
    std::weak_ptr<KelHttpClient> watch = kept;
    // The request has finished, so this is the last reference, and dropping it must free the
    // client at once.
    kept.reset();
    EXPECT_TRUE(watch.expired());  // freed once neither the request nor the requester holds it
}

TEST_F(KelHttpClientTest, ClientLivesUntilItsReplyWithoutAnOwner) {
    startServer();
    server_->setFault("NoticeZan", "zan_notice", sim::ServerFault::stall(100));
    std::weak_ptr<KelHttpClient> watch;
    {
        // The inner scope ends while the reply is still stalled, so from there on the pending
        // request is what keeps the client alive.
        auto client = KelHttpClient::create();
        watch = client;
        client->getNotice();
    }
    EXPECT_FALSE(watch.expired());
    // The request lets go of the client once the reply has been handled. A reference that was kept
    // would make this wait run out.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return watch.expired(); }));
}

TEST_F(KelHttpClientTest, SecondRequestOnOneClientSendsNothing) {
    startServer();
    auto client = KelHttpClient::create();
    bool done = false;
    client->setCallBack([&](int) { done = true; });
    client->getNotice();
    // A client serves one request, and a second one is dropped without an error. A caller that
    // wants to ask twice has to create a second client.
    client->checkVersion();
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return done; }));
    // The first reply may come before a wrongly sent second request would arrive, so the loop runs
    // on a little before the count.
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server_->requests().size(), 1u);
}

TEST_F(KelHttpClientTest, ChangedSerialNumberIsReportedOnce) {
    startServer();
    // After this call, a changed serial number sends its own request, with no client in the hands
    // of the caller.
    KelHttpClient::installSerialReporter();
    CommonManager::getInstance()->setMainSN("SN-1");
    // The value is the same as before, so it is no change and must not be reported again.
    CommonManager::getInstance()->setMainSN("SN-1");
    ASSERT_TRUE(server_->waitForRequests(1, std::chrono::seconds(5)));
    // The wait above ends with the first request, and this gives an unwanted second one time to
    // show up.
    MainLoopWaiter::runFor(std::chrono::milliseconds(100));
    auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].route, "SnZan_record_sn");
    EXPECT_EQ(requests[0].field("sn"), "SN-1");
}

TEST_F(KelHttpClientTest, VersionChecksAppendTheirFirmwareEveryTime) {
    startServer();
    // firm_num limits how many entries are read: it says 2, so the third entry is left out.
    server_->setReply("FirmZanUpdate", "check_update",
                      R"({"error":0,"info":{"firm_num":2,"firm":[
        {"firmware_module":"3","module_name":"main","firm_version":"1.0.2","file_name":"main.bin",
         "updata_content":"notes","down_address":"fw/main.bin"},
        {"firmware_module":"1","module_name":"motor"},
        {"firmware_module":"1","module_name":"beyond the count"}]}})");
    // Each check appends to the list, so it has to start empty for the count to mean anything.
    CommonManager::getInstance()->setFirmInfoList({});
    EXPECT_EQ(run([](KelHttpClient& k) { k.checkVersion(); }, false), std::nullopt);
    EXPECT_EQ(run([](KelHttpClient& k) { k.checkVersion(); }, false), std::nullopt);
    auto list = CommonManager::getInstance()->getFirmInfoList();
    // Two checks with two entries each make 4, with nothing merged or replaced. Index 2 is
    // therefore the first entry of the second check.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].firmware_module, 3);
    EXPECT_EQ(list[0].content, "notes");
    // The reply gives a relative address, and the base address of the server is put in front of
    // it.
    EXPECT_EQ(list[0].down_address, server_->baseUrl() + "fw/main.bin");
    EXPECT_EQ(list[1].firmware_module, 1);
    EXPECT_EQ(list[2].module_name, "main");
}

TEST_F(KelHttpClientTest, CourseListReplyBecomesTheCatalogue) {
    startServer();
    CourseManager::getInstance()->setCourseListInfo({});
    // The numbers arrive as decimal texts, and "4" and "1.5" are converted on reading.
    server_->setReply("CourseDownload", "get_course_list",
                      R"({"error":0,"info":[{"id":"4","is_program":"1","version_num":"1.5","name":"a",
                          "hk_name":"b","en_name":"c","ru_name":"d","sp_name":"e","picture":"courseIcon/4.png"}]})");
    writeFile(dataDir() + "/files/courseIcon/4.png", "icon-4");
    // The folder for the icons is created before the request, so that the downloaded file has a
    // place to go.
    std::filesystem::create_directories(writable() + "course/courseIcon");
    EXPECT_EQ(run([](KelHttpClient& k) { k.getCourseList(1); }), 0);
    auto catalogue = CourseManager::getInstance()->getCourseListInfo();
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue[0].courseId, 4);
    // The course is new to an empty catalogue and comes in with the refresh flag set.
    EXPECT_TRUE(catalogue[0].isRefresh);
    EXPECT_EQ(catalogue[0].picture, server_->baseUrl() + "courseIcon/4.png");
    // The icon is a transfer of its own and may still be under way when the list callback has run,
    // so it is waited for separately.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists("course/courseIcon/4.png"); }));
}

TEST_F(KelHttpClientTest, NoticesDownloadTheirPicturesAfresh) {
    startServer();
    std::filesystem::create_directories(writable() + "notice");
    // An old picture and a partial file already lie under the name that the first notice will use.
    // Neither may be taken for the new picture or get in its way.
    writeFile(writable() + "notice/notice_1.png", "stale");
    writeFile(writable() + "notice/notice_1.png.tmp", "partial");
    writeFile(dataDir() + "/files/notice/a.png", picture("a"));
    writeFile(dataDir() + "/files/notice/b.png", picture("b"));
    server_->setReply("NoticeZan", "zan_notice",
                      R"({"error":0,"info":[{"name":"one","img_address":"notice/a.png"},
                                             {"name":"two","img_address":"notice/b.png"}]})");
    int dispatched = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The lambda refers to a local counter, so the listener has to be removed before the test
    // ends.
    dispatcher->addCustomEventListener("checkNotice", [&](engine::EventCustom*) { ++dispatched; });
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }, false), std::nullopt);
    // The event comes once for each finished picture. run() returned when the client was gone, at
    // which time the pictures could still be loading.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return dispatched == 2; }));
    // The number in the file name is the position in the reply, counted from 1, and not the name
    // that the server uses.
    EXPECT_EQ(readFile(writable() + "notice/notice_1.png"), picture("a"));
    EXPECT_EQ(readFile(writable() + "notice/notice_2.png"), picture("b"));
    auto notices = CommonManager::getInstance()->getNoticeList();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[0].isReady);
    EXPECT_TRUE(notices[1].isReady);
    for (const auto& r : server_->requests()) {
        // The picture address is the base, "/" and the server's path.
        if (r.route != "NoticeZan_zan_notice") {
            EXPECT_EQ(r.path.substr(0, 2), "//") << r.path;
        }
    }
    dispatcher->removeCustomEventListeners("checkNotice");
}

// A 200 answer counted as a picture whatever it carried, and the notice button opened on nothing.
TEST_F(KelHttpClientTest, ANoticePictureCountsOnlyWhenItIsAPicture) {
    startServer();
    // The HTML page and the empty body are served like the good picture, so the content has to
    // decide. Eight bytes of PNG signature are not enough either.
    const struct {
        const char* what;
        std::string body;
        bool ready;
    } cases[] = {
        {"a PNG picture", picture(""), true},
        {"an HTML page", "<!DOCTYPE html><html><body>Moved</body></html>", false},
        {"an empty body", "", false},
        {"a PNG signature alone", picture("").substr(0, 8), false},
    };
    server_->setReply("NoticeZan", "zan_notice", R"({"error":0,"info":[{"name":"one","img_address":"notice/a.png"}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dataDir() + "/files/notice/a.png", c.body);
        std::filesystem::create_directories(writable() + "notice");
        EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), 0);
        // The callback of the request tells of the list alone, so the picture's own transfer has
        // to be waited for.
        ASSERT_TRUE(MainLoopWaiter::waitUntil([] { return engine::TransferWorker::inFlight() == 0; }));
        // One more step of the main loop lets the result of a finished transfer be handled before
        // the checks.
        engine::Director::getInstance()->mainLoop(MainLoopWaiter::kFrame);
        EXPECT_EQ(CommonManager::getInstance()->getNoticeIsReady(), c.ready);
        // The good picture comes first, so the cases after it also show that the file it left does
        // not stay behind.
        EXPECT_EQ(exists("notice/notice_1.png"), c.ready);
    }
}

TEST_F(KelHttpClientTest, FailedNoticePictureStaysNotReady) {
    startServer();
    std::filesystem::create_directories(writable() + "notice");
    server_->setReply("NoticeZan", "zan_notice", R"({"error":0,"info":[{"name":"one","img_address":"notice/none.png"}]})");
    int dispatched = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("checkNotice", [&](engine::EventCustom*) { ++dispatched; });
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), 0);
    // The second request is the one for the picture, which the server does not have.
    ASSERT_TRUE(server_->waitForRequests(2, std::chrono::seconds(5)));
    MainLoopWaiter::runFor(std::chrono::milliseconds(150));
    // The event stands for a picture that is ready, so a failed one must not send it. The notice
    // itself stays in the list.
    EXPECT_EQ(dispatched, 0);
    ASSERT_EQ(CommonManager::getInstance()->getNoticeList().size(), 1u);
    EXPECT_FALSE(CommonManager::getInstance()->getNoticeIsReady());

    server_->setReply("NoticeZan", "zan_notice", R"({"error":0,"info":[]})");
    // With the earlier requests cleared, the count below covers just the request for the empty
    // list.
    server_->clearRequests();
    EXPECT_EQ(run([](KelHttpClient& k) { k.getNotice(); }), 0);
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(CommonManager::getInstance()->getNoticeList().empty());
    EXPECT_EQ(server_->requests().size(), 1u);  // no picture to fetch
    dispatcher->removeCustomEventListeners("checkNotice");
}

TEST_F(KelHttpClientTest, NothingSecretReachesTheLog) {
    startServer();
    LoginService::getInstance()->setUserId("secret-user-42");
    server_->setReply("LoginZan", "user_login", R"({"error":0,"info":{"uuid":"secret-uuid-9"}})");
    // There are two places a line can go, the Android log and the standard error stream. Both are
    // collected into one text before the search.
    engine::AndroidLog::getInstance()->clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run([](KelHttpClient& k) { k.login(LOGIN_TOLVEX, "", "Secret Nick"); }), 0);
    EXPECT_EQ(run([](KelHttpClient& k) { k.submitFeedBack(1, "secret text", "secret@contact"); }), 0);
    std::string logged = testing::internal::GetCapturedStderr();
    for (const auto& line : engine::AndroidLog::getInstance()->lines()) logged += line.text + "\n";
    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 2u);
    std::vector<std::string> secrets = {kSuffix, "secret-uuid-9", "secret-user-42", "Secret Nick", "secret text"};
    for (const auto& r : requests) {
        // The values as they were sent count as secret too, so the encoded fields and the
        // signature are searched for beside the plain texts.
        secrets.push_back(r.field("auth_code"));
        for (const char* key : {"user_id", "nick_name", "content", "contact_way"}) {
            // An empty text is found at position 0 of any string, so an empty field in the list
            // would make the check fail for no reason.
            if (!r.field(key).empty()) secrets.push_back(r.field(key));
        }
    }
    for (const std::string& secret : secrets) EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    EXPECT_NE(logged.find("LoginZan"), std::string::npos);  // what was sent is still told
}
