/*
 * Runs the simulated app server on a local port and talks to it over real HTTP, checking replies,
 * signatures, downloads, injected faults, request records, accounts and shares. The fixture gives
 * a test its own temporary data folder and a started server; get and post send through a fresh
 * client. Forms go out through signedForm, whose signature must match the suffix the server was
 * configured with. What a test sets in code overrides the folder until clearOverrides, and the
 * server's request records show afterwards how a request was routed and answered. One test leaves
 * the fixture aside and checks the data folder in the source tree.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "sim/server/AppServer.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "sim/server/FormSigning.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// kSuffix goes into the signature and has to equal the one in the server's Config, or signed forms
// are refused. kMarks is handed over in the same Config.
const char kSuffix[] = "ABCDEFG";
const char kMarks[] = "!*~";
const char kFormType[] = "application/x-www-form-urlencoded";
const char kEmptySuccess[] = "{\"error\":0,\"info\":null}";

std::string errorReply(int code) { return "{\"error\":" + std::to_string(code) + ",\"info\":null}"; }

// The form exactly as the app writes it: signed head, then the request's own parameters.
std::string signedForm(const std::string& con, const std::string& act, const std::vector<std::string>& params,
                       const std::string& suffix = kSuffix, const std::string& time = "1700000000") {
    // The signature covers con, act, time and the suffix, not the parameters after it, so tests
    // can vary those freely. Nothing is percent-encoded here: a value holding & or = would change
    // the form. The head makes five fields, so three parameters give a form of eight.
    std::string body = "con=" + con + "&act=" + act + "&time=" + time +
                       "&auth_code=" + sim::FormSigning::authCode(con, act, time, suffix) + "&customer_id=1";
    for (const auto& p : params) body += "&" + p;
    return body;
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on their way
// to the file before a request can ask for them. Binary mode keeps line ends and image bytes as
// given.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class AppServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = testing_support::TempFolder::make("orrin_appserver");
        // With an empty path the files below would land in the working directory, so the set-up
        // stops here.
        ASSERT_FALSE(top_.empty());
        data_ = top_ / "data";
        writeFile(data_ / "replies/LoginZan_user_login.json", "{\"error\":0,\"info\":{\"uuid\":\"u-123\"}}");
        // The {{base}} mark stands for the server's own address, which is not known before the
        // server has a port; the server puts it in when it replies.
        writeFile(data_ / "replies/NoticeZan_zan_notice.json",
                  "{\"error\":0,\"info\":[{\"img_address\":\"notice/n1.png\",\"url\":\"{{base}}page.html\"}]}");
        writeFile(data_ / "replies/UserZan_remove_user.json", "{\"error\":0,\"info\":null}");
        writeFile(data_ / "files/notice/n1.png", "\x89PNG-notice");
        writeFile(data_ / "packages/7.zip", "PK-course-7");
        // Lies beside the data folder, not in it, so no request path may reach it.
        writeFile(top_ / "secret.txt", "secret");
        server_ = std::make_unique<sim::AppServer>(sim::AppServer::Config{kSuffix, kMarks, data_.string()});
        ASSERT_TRUE(server_->start());
    }
    void TearDown() override {
        // The server goes first, so that no handler is still reading the folder while it is
        // removed.
        server_.reset();
        fs::remove_all(top_);
    }

    // A new client per call reads the port at that moment, so it follows a server that a test has
    // replaced. It also lets a second thread send a request without sharing a connection. The 30
    // second read timeout leaves room for a short stall to end in a normal reply.
    httplib::Client client() const {
        httplib::Client cli("127.0.0.1", server_->port());
        cli.set_read_timeout(30, 0);
        return cli;
    }
    httplib::Result post(const std::string& path, const std::string& body) const {
        return client().Post(path.c_str(), body, kFormType);
    }
    httplib::Result get(const std::string& path) const { return client().Get(path.c_str()); }

    fs::path top_;
    fs::path data_;
    std::unique_ptr<sim::AppServer> server_;
};

}  // namespace

TEST_F(AppServerTest, AnswersTheRequestTableFromTheDataFolder) {
    struct Case {
        const char* con;
        const char* act;
        std::vector<std::string> params;
        std::string reply;
    };
    // Built at run time because the port differs from run to run. baseUrl() ends in a slash, so
    // page.html follows directly.
    const std::string notices = "{\"error\":0,\"info\":[{\"img_address\":\"notice/n1.png\",\"url\":\"" +
                                server_->baseUrl() + "page.html\"}]}";
    const Case cases[] = {
        {"LoginZan", "user_login", {"login_type=4", "user_id=NADBIC!D", "nick_name="},
         "{\"error\":0,\"info\":{\"uuid\":\"u-123\"}}"},
        {"NoticeZan", "zan_notice", {"page=1", "device_type=1"}, notices},
        // Actions of the table without a stored reply get an empty success.
        {"FirmZanUpdate", "check_update", {"update_type=1", "version_cc=", "version_bal=", "version_code="},
         kEmptySuccess},
        {"Support", "getData", {"model=2", "type=1", "content=YAWBJCjD", "contact_way=NADBIC!D"}, kEmptySuccess},
        {"CourseDownload", "get_course_list", {"user_id=1", "page=1", "type_id=1"}, kEmptySuccess},
        {"FaqZan", "get_faq_list", {"page=1", "version=3"}, kEmptySuccess},
        {"SnZan", "record_sn", {"sn=1709120003045"}, kEmptySuccess},
        // Any other action is answered when the folder holds a reply for it.
        {"UserZan", "remove_user", {}, kEmptySuccess},
        {"NoSuch", "action", {}, errorReply(sim::AppServer::kErrorUnknownAction)},
    };
    for (const auto& c : cases) {
        const auto res = post("/", signedForm(c.con, c.act, c.params));
        ASSERT_TRUE(res) << c.con;
        // An unknown action also comes back with status 200; the failure is told by the error
        // number in the body.
        EXPECT_EQ(res->status, 200) << c.con;
        EXPECT_EQ(res->body, c.reply) << c.con;
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json") << c.con;
    }
    // A reply set in code wins over the folder, with its own status.
    server_->setReply("LoginZan", "user_login", "{\"error\":7}", 200);
    server_->setReply("FaqZan", "get_faq_list", "{\"error\":0,\"info\":[]}", 201);
    EXPECT_EQ(post("/", signedForm("LoginZan", "user_login", {}))->body, "{\"error\":7}");
    const auto faq = post("/", signedForm("FaqZan", "get_faq_list", {}));
    EXPECT_EQ(faq->status, 201);
    EXPECT_EQ(faq->body, "{\"error\":0,\"info\":[]}");
    // Dropping the replies set in code brings the folder's own file back, which shows that the
    // override did not overwrite it.
    server_->clearOverrides();
    EXPECT_EQ(post("/", signedForm("LoginZan", "user_login", {}))->body, "{\"error\":0,\"info\":{\"uuid\":\"u-123\"}}");
}

// Sends one good form and seven faulty ones, then reads the records to see how they were judged. A
// wrong auth_code is a bad signature, while a form lacking time, auth_code or the whole head is a
// bad request.
TEST_F(AppServerTest, ChecksEverySignature) {
    // The worked example: MD5("NoticeZan" "zan_notice" "1700000000" "ABCDEFG").
    const std::string good = "con=NoticeZan&act=zan_notice&time=1700000000&auth_code=3c327d5ce08cf78430f5efdf7ce6164f"
                             "&customer_id=1&page=1&device_type=1";
    EXPECT_NE(post("/", good)->body.find("notice/n1.png"), std::string::npos);

    const std::string badSignature = errorReply(sim::AppServer::kErrorBadSignature);
    const std::string badRequest = errorReply(sim::AppServer::kErrorBadRequest);
    struct Case {
        std::string body;
        std::string reply;
    };
    const Case cases[] = {
        {"con=NoticeZan&act=zan_notice&time=1700000001&auth_code=3c327d5ce08cf78430f5efdf7ce6164f&customer_id=1",
         badSignature},  // time changed after signing
        {"con=NoticeZan&act=zan_notice&time=1700000000&auth_code=3C327D5CE08CF78430F5EFDF7CE6164F&customer_id=1",
         badSignature},  // the app writes lower case
        {signedForm("NoticeZan", "zan_notice", {}, "ABCDEFH"), badSignature},
        {"con=NoticeZan&act=zan_notice&time=1700000000&customer_id=1", badRequest},
        {"con=NoticeZan&act=zan_notice&auth_code=3c327d5ce08cf78430f5efdf7ce6164f&customer_id=1", badRequest},
        {"page=1", badRequest},
        {"", badRequest},
    };
    for (const auto& c : cases) {
        const auto res = post("/", c.body);
        ASSERT_TRUE(res) << c.body;
        EXPECT_EQ(res->status, 200) << c.body;
        EXPECT_EQ(res->body, c.reply) << c.body;
    }
    const auto records = server_->requests();
    // One good request plus the seven cases, so case i is found at records[i + 1]. Refused
    // requests are recorded like the others.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].signature, sim::RecordedRequest::Signature::Good);
    EXPECT_EQ(records[1].signature, sim::RecordedRequest::Signature::Bad);
    // This is the fourth case, the form that has a time but no auth_code.
    EXPECT_EQ(records[4].signature, sim::RecordedRequest::Signature::Absent);

    // The suffix is the app's setting; a server told another one refuses the old signatures.
    server_->setSigningSuffix("ZYXWVUT");
    EXPECT_EQ(post("/", good)->body, badSignature);
    EXPECT_NE(post("/", signedForm("NoticeZan", "zan_notice", {}, "ZYXWVUT"))->body.find("n1.png"), std::string::npos);
}

// Puts one fault after another on a single action and checks status, body and content type against
// the table. A second action is asked after each fault to show that the fault stays with the
// action it was set for.
TEST_F(AppServerTest, MisbehavesInEveryFaultMode) {
    const std::string notice = signedForm("NoticeZan", "zan_notice", {"page=1", "device_type=1"});
    struct Case {
        sim::ServerFault fault;
        bool answered;
        int status;
        std::string body;  // "" with answered: an empty body
        std::string contentType;
    };
    const Case cases[] = {
        {sim::ServerFault::refuse(), false, 0, "", ""},
        {sim::ServerFault::withStatus(500), true, 500, "status 500", "text/plain"},
        {sim::ServerFault::withStatus(404), true, 404, "status 404", "text/plain"},
        {sim::ServerFault::emptyBody(), true, 200, "", "application/json"},
        {sim::ServerFault::notJson(), true, 200, "<html><body><h1>Service unavailable</h1></body></html>",
         "text/html"},
        {sim::ServerFault::badSignature(), true, 200, errorReply(sim::AppServer::kErrorBadSignature),
         "application/json"},
        {sim::ServerFault::stall(20), true, 200, "", "application/json"},  // then the normal reply
    };
    for (const auto& c : cases) {
        const std::string mode = c.fault.describe();
        server_->setFault("NoticeZan", "zan_notice", c.fault);
        const auto res = post("/", notice);
        // A refused request gives an empty result, and the assertion keeps a mismatch from
        // reaching the dereferences below.
        ASSERT_EQ(static_cast<bool>(res), c.answered) << mode;
        if (c.answered) {
            EXPECT_EQ(res->status, c.status) << mode;
            // A stall only delays the normal reply, so the empty body in its row is not compared;
            // the notice itself is looked for instead.
            if (c.fault.kind == sim::ServerFault::Kind::Stall) {
                EXPECT_NE(res->body.find("n1.png"), std::string::npos) << mode;
            } else {
                EXPECT_EQ(res->body, c.body) << mode;
            }
            EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType) << mode;
        }
        // Other actions are untouched.
        EXPECT_EQ(post("/", signedForm("SnZan", "record_sn", {"sn=1"}))->body, kEmptySuccess) << mode;
        EXPECT_EQ(server_->requests().back().status, 200);
    }
    // Two requests go out per case, so the fault of case i is at records[2 * i]: refuse at 0, and
    // the stall, case 6, at 12. A refused request has no HTTP status and is recorded with -1.
    const auto records = server_->requests();
    EXPECT_EQ(records[0].status, -1);
    EXPECT_EQ(records[0].outcome, "fault: refuse");
    EXPECT_EQ(records[12].outcome, "reply (after stall 20ms)");
}

TEST_F(AppServerTest, GlobalFaultAppliesWhereNoOtherIsSet) {
    server_->setGlobalFault(sim::ServerFault::withStatus(503));
    // An explicit none is a setting of its own: it shields this action from the global fault,
    // which having no entry would not do.
    server_->setFault("SnZan", "record_sn", sim::ServerFault::none());
    // The doubled slashes must be folded into the same path that the request below uses, or the
    // fault would not be found.
    server_->setFileFault("//notice//n1.png", sim::ServerFault::emptyBody());
    EXPECT_EQ(post("/", signedForm("LoginZan", "user_login", {}))->status, 503);
    // The answer is 503 and not 404, so the fault is applied even where no file exists.
    EXPECT_EQ(get("/notice/missing.png")->status, 503);
    EXPECT_EQ(post("/", signedForm("SnZan", "record_sn", {"sn=1"}))->body, kEmptySuccess);
    const auto picture = get("/notice/n1.png");
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, "");
    server_->clearOverrides();
    EXPECT_EQ(get("/notice/n1.png")->body, "\x89PNG-notice");
}

TEST_F(AppServerTest, ServesDownloadsByGetAndBySignedPost) {
    const auto plain = get("/notice/n1.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(plain->body, "\x89PNG-notice");
    EXPECT_EQ(plain->get_header_value("Content-Type"), "image/png");

    // The notice picture address is the base, a slash and the reply's path.
    EXPECT_EQ(get("//notice/n1.png")->body, "\x89PNG-notice");

    // On a file path the form's con and act do not choose the content: the path does, and the form
    // only has to carry a valid signature.
    const auto posted = post("/notice/n1.png", signedForm("CourseDownload", "downloads", {"user_id=1", "id=2"}));
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(posted->body, "\x89PNG-notice");
    EXPECT_EQ(post("//notice/n1.png", "")->body, "\x89PNG-notice");  // no form: a plain download
    EXPECT_EQ(post("/notice/n1.png", signedForm("CourseDownload", "downloads", {}, "WRONGXX"))->body,
              errorReply(sim::AppServer::kErrorBadSignature));
    // A body that is there but lacks the signed head is refused, unlike the empty body above,
    // which counts as no form.
    EXPECT_EQ(post("/notice/n1.png", "id=2")->body, errorReply(sim::AppServer::kErrorBadRequest));

    const auto missing = get("/notice/n2.png");
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(get("/")->status, 404);

    // A large image streams whole, with its length announced.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 31 + i / 4096) & 0xff);
    // Written while the server is running, so a file added to the folder is served without a
    // restart.
    writeFile(data_ / "files/firmware/main.bin", big);
    const auto image = get("/firmware/main.bin");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    EXPECT_EQ(image->get_header_value("Content-Length"), std::to_string(big.size()));
    EXPECT_EQ(image->get_header_value("Content-Type"), "application/octet-stream");
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of binary data.
    EXPECT_TRUE(image->body == big);

    // A file of no bytes exists all the same: it gives 200 with an empty body, not 404.
    writeFile(data_ / "files/empty.bin", "");
    const auto empty = get("/empty.bin");
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");
}

TEST_F(AppServerTest, DownloadsCutShortOrDamaged) {
    std::string image(200000, '\0');
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
    writeFile(data_ / "files/firmware/main.bin", image);
    // Cut short, the full length promised: the client sees the connection close early.
    for (const long long cut : {0LL, 100LL, 150000LL}) {
        server_->setFileFault("/firmware/main.bin", sim::ServerFault::truncate(cut));
        EXPECT_FALSE(get("/firmware/main.bin")) << cut;
    }
    // Past the end it cuts nothing.
    server_->setFileFault("/firmware/main.bin", sim::ServerFault::truncate(300000));
    EXPECT_TRUE(get("/firmware/main.bin")->body == image);
    // One byte flipped, within a piece and on the edge between two.
    for (const long long at : {0LL, 65535LL, 65536LL, 199999LL}) {
        server_->setFileFault("/firmware/main.bin", sim::ServerFault::corrupt(at));
        const auto res = get("/firmware/main.bin");
        ASSERT_TRUE(res) << at;
        std::string expected = image;
        // XOR with FF turns all eight bits: byte 65535 holds 65535 * 7 mod 256 = F9 and must
        // arrive as 06. The length stays right, so the download itself succeeds.
        expected[static_cast<size_t>(at)] ^= static_cast<char>(0xFF);
        EXPECT_TRUE(res->body == expected) << at;
    }
    EXPECT_EQ(server_->requests().back().outcome, "file (fault: corrupt byte 199999)");
}

// The form goes to the root path, and its id picks the archive: id=7 is answered with
// packages/7.zip. An id without a package gives 404, as does one holding a path. The signature
// still counts here, so a wrong auth_code gets the JSON error and no archive.
TEST_F(AppServerTest, AnswersTheCoursePackageFormWithTheZip) {
    const auto zip = post("/", signedForm("CourseDownload", "downloads", {"user_id=1", "id=7", "date=1700000001"}));
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->status, 200);
    EXPECT_EQ(zip->body, "PK-course-7");
    EXPECT_EQ(zip->get_header_value("Content-Type"), "application/zip");

    EXPECT_EQ(post("/", signedForm("CourseDownload", "downloads", {"user_id=1", "id=8"}))->status, 404);
    EXPECT_EQ(post("/", signedForm("CourseDownload", "downloads", {"id=../7"}))->status, 404);
    EXPECT_EQ(post("/", "con=CourseDownload&act=downloads&time=1&auth_code=00&customer_id=1&id=7")->body,
              errorReply(sim::AppServer::kErrorBadSignature));

    // A JSON error in place of the zip, as a real server might send.
    server_->setReply("CourseDownload", "downloads", "{\"error\":3}");
    EXPECT_EQ(post("/", signedForm("CourseDownload", "downloads", {"id=7"}))->body, "{\"error\":3}");
}

// Covers content handed over in code: package 7 hides the file of the same id, while package 9 and
// the icon have no file behind them. After clearing, 7 falls back to the folder and the other two
// become 404.
TEST_F(AppServerTest, PackagesAndFilesHeldInMemoryWinUntilCleared) {
    const std::string form = signedForm("CourseDownload", "downloads", {"user_id=1", "id=7"});
    server_->setPackage(7, "PK-in-memory");
    server_->setPackage(9, "PK-nine");
    // Set with a doubled slash and fetched with a single one, so both have to be brought to the
    // same form. The content type comes out as image/png though no file exists.
    server_->setFile("/courseIcon//9.png", "\x89PNG-nine");
    EXPECT_EQ(post("/", form)->body, "PK-in-memory");
    EXPECT_EQ(post("/", signedForm("CourseDownload", "downloads", {"id=9"}))->body, "PK-nine");
    const auto icon = get("/courseIcon/9.png");
    EXPECT_EQ(icon->body, "\x89PNG-nine");
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(server_->requests().back().outcome, "file (set)");

    server_->clearOverrides();
    EXPECT_EQ(post("/", form)->body, "PK-course-7");
    EXPECT_EQ(post("/", signedForm("CourseDownload", "downloads", {"id=9"}))->status, 404);
    EXPECT_EQ(get("/courseIcon/9.png")->status, 404);
}

TEST_F(AppServerTest, ThrottledBodiesArriveWholeAndTruncatedOnesStopShort) {
    // 12000 bytes with a change of letter in the middle, so swapped or repeated pieces would show
    // in the comparison.
    const std::string body = std::string(6000, 'a') + std::string(6000, 'b');
    server_->setPackage(7, body);
    const std::string form = signedForm("CourseDownload", "downloads", {"id=7"});

    // 1 << 20 is 1048576 bytes a second, at which 12000 bytes take about 11 ms; the test sees the
    // throttled path without a long wait.
    server_->setFault("CourseDownload", "downloads", sim::ServerFault::throttle(1 << 20));
    const auto throttled = post("/", form);
    ASSERT_TRUE(throttled);
    EXPECT_TRUE(throttled->body == body);
    EXPECT_EQ(server_->requests().back().outcome, "package (set) (throttle 1048576 B/s)");

    // The full length is announced, then the connection closes after the cut.
    for (long long cut : {0LL, 5000LL}) {
        server_->setFault("CourseDownload", "downloads", sim::ServerFault::truncate(cut));
        httplib::Client cli("127.0.0.1", server_->port());
        std::string got;
        httplib::Request req;
        req.method = "POST";
        req.path = "/";
        req.body = form;
        req.set_header("Content-Type", kFormType);
        // A failed result brings no body with it, so the bytes are gathered here as they arrive.
        // Returning true tells httplib to go on reading.
        req.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
            got.append(data, size);
            return true;
        };
        const auto res = cli.send(req);
        // The promised length did not arrive, so the send fails, yet the bytes before the cut must
        // have come through: 5000 letters a in the second round and nothing in the first.
        EXPECT_FALSE(res) << cut;
        EXPECT_EQ(got, body.substr(0, static_cast<size_t>(cut))) << cut;
    }
    // Three of the file's eleven bytes are sent, so the cut also works on a file far smaller than
    // one piece.
    server_->setFileFault("/notice/n1.png", sim::ServerFault::truncate(3));
    EXPECT_FALSE(get("/notice/n1.png"));
}

// Tries to reach secret.txt above the data folder with plain dots, dots and slashes in percent
// form, backslashes and a doubled slash. Both GET and an empty POST must answer 404, since an
// empty POST is a plain download too.
TEST_F(AppServerTest, RefusesPathsThatEscapeTheDataFolder) {
    const char* const paths[] = {
        "/../secret.txt", "/../../secret.txt", "/notice/../../secret.txt", "/%2e%2e/secret.txt",
        "/..%2f..%2fsecret.txt", "/notice/..\\..\\secret.txt", "//../secret.txt",
    };
    for (const char* path : paths) {
        const auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        // The word is in the request path as well as in the file, so this also requires that the
        // 404 body does not repeat the path.
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
        EXPECT_EQ(post(path, "")->status, 404) << path;
    }
}

TEST_F(AppServerTest, RecordsEveryRequest) {
    // The two readings of the system clock enclose the three requests, which gives bounds for the
    // recorded time without knowing it exactly.
    const auto before = std::chrono::system_clock::now();
    const std::string login = signedForm("LoginZan", "user_login", {"login_type=4", "user_id=NADBIC!D", "nick_name="});
    ASSERT_TRUE(post("/", login));
    ASSERT_TRUE(get("//notice/n1.png"));
    ASSERT_TRUE(get("/nothing.png"));
    const auto after = std::chrono::system_clock::now();

    const auto records = server_->requests();
    ASSERT_EQ(records.size(), 3u);
    const auto& first = records[0];
    EXPECT_EQ(first.sequence, 1);
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/");
    EXPECT_EQ(first.route, "LoginZan_user_login");
    EXPECT_EQ(first.body, login);
    // Five fields of the signed head and three parameters. Their order is kept, and nick_name
    // stays in the list although its value is empty.
    ASSERT_EQ(first.form.size(), 8u);
    EXPECT_EQ(first.form[0], (std::pair<std::string, std::string>("con", "LoginZan")));
    EXPECT_EQ(first.form[7], (std::pair<std::string, std::string>("nick_name", "")));
    EXPECT_EQ(first.signature, sim::RecordedRequest::Signature::Good);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.outcome, "reply");
    EXPECT_GE(first.time, before);
    EXPECT_LE(first.time, after);
    bool sawType = false;
    for (const auto& h : first.headers) {
        sawType |= h.first == "Content-Type" && h.second == kFormType;
        // httplib adds connection details such as REMOTE_PORT to the headers on the server side;
        // the client did not send them, so they are kept out of the record.
        EXPECT_NE(h.first, "REMOTE_PORT");
    }
    EXPECT_TRUE(sawType);
    // The record keeps the field encoded as it was sent, and decodeField turns it into 42. A
    // failed decode shows up as "?" and fails the comparison.
    EXPECT_EQ(server_->decodeField(first.field("user_id")).value_or("?"), "42");

    EXPECT_EQ(records[1].method, "GET");
    // The path stays as it was sent, while the route has its slashes folded and so can be compared
    // with a file's path.
    EXPECT_EQ(records[1].path, "//notice/n1.png");
    EXPECT_EQ(records[1].route, "/notice/n1.png");
    EXPECT_EQ(records[1].outcome, "file");
    EXPECT_EQ(records[2].status, 404);

    // The dump is meant for reading, so it masks what the records keep in full: auth_code becomes
    // ***, and neither the suffix nor the raw user_id may appear in it. A request without a form
    // ends its line after the outcome.
    const std::string dump = server_->dumpRequests(true);
    EXPECT_NE(dump.find("#1 POST / [LoginZan_user_login] sig=good -> 200 reply | con=LoginZan&act=user_login&"
                        "time=1700000000&auth_code=***&customer_id=1&login_type=4"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("#2 GET //notice/n1.png [/notice/n1.png] sig=none -> 200 file\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find(first.field("auth_code")), std::string::npos);
    EXPECT_EQ(dump.find(kSuffix), std::string::npos);
    EXPECT_EQ(dump.find(first.field("user_id")), std::string::npos);

    server_->clearRequests();
    EXPECT_TRUE(server_->requests().empty());
}

// Parks a request in the longest stall allowed, 120000 ms, and checks that stop() ends it early.
// The request runs on a second thread because get blocks until it is answered or cut off.
TEST_F(AppServerTest, StopCutsAStallShort) {
    server_->setGlobalFault(sim::ServerFault::stall(sim::ServerFault::kMaxStallMs));
    auto pending = std::async(std::launch::async, [this] { return get("/notice/n1.png"); });
    // Without this wait stop() could come before the request had reached the server, and there
    // would be no stall to cut.
    ASSERT_TRUE(server_->waitForRequests(1, std::chrono::seconds(30)));
    const auto start = std::chrono::steady_clock::now();
    server_->stop();
    const auto took = std::chrono::steady_clock::now() - start;
    // Bound far below the stall: stop() must not wait it out.
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_FALSE(server_->running());
    const auto res = pending.get();
    // The client may see a closed connection or an error status, depending on how far the answer
    // got. Both are accepted; a normal 200 is not.
    if (res) {
        EXPECT_NE(res->status, 200);
    }
    // The records can still be read after stop(), and this one shows that the stall was cut and
    // did not run out.
    EXPECT_EQ(server_->requests()[0].outcome, "fault: stall 120000ms, cut short");
}

// Checks the life of the port: chosen at start, kept through stop, usable again for a restart, and
// refused to a second server while taken. The requests of one server must not turn up in the
// records of the other.
TEST_F(AppServerTest, TwoServersListenOnTheirOwnFreePorts) {
    sim::AppServer other({kSuffix, kMarks, data_.string()});
    ASSERT_TRUE(other.start());
    EXPECT_NE(other.port(), server_->port());
    EXPECT_EQ(other.baseUrl(), "http://127.0.0.1:" + std::to_string(other.port()) + "/");

    httplib::Client otherClient("127.0.0.1", other.port());
    EXPECT_EQ(otherClient.Get("/notice/n1.png")->status, 200);
    EXPECT_EQ(other.requests().size(), 1u);
    EXPECT_TRUE(server_->requests().empty());

    // A stopped server keeps its port, and nothing listens there.
    const int port = other.port();
    other.stop();
    // The second call finds the server already stopped and must change nothing.
    other.stop();
    EXPECT_EQ(other.port(), port);
    const auto refused = otherClient.Get("/notice/n1.png");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), httplib::Error::Connection);
    EXPECT_EQ(get("/notice/n1.png")->status, 200);

    // It can come back on the same port, and no second server can take a busy one.
    ASSERT_TRUE(other.start(port));
    sim::AppServer third({kSuffix, kMarks, data_.string()});
    EXPECT_FALSE(third.start(port));
    EXPECT_FALSE(third.running());
    EXPECT_EQ(other.port(), port);
    EXPECT_EQ(otherClient.Get("/notice/n1.png")->status, 200);
    // The records outlive the restart: one request from before and one after. The refused one in
    // between reached no server, so it is not counted.
    EXPECT_EQ(other.requests().size(), 2u);
}

// Asks for the lists in the data folder of the source tree and fetches what they name, so an entry
// without its file fails here. Paths are put together in the way each kind of reply needs, and the
// server's signature check applies as usual.
TEST(AppServerDemo, ShippedDataFolderAnswersEveryRequestAndServesWhatItNames) {
    // ORRIN_SOURCE_DIR has to be a string literal, because it is joined to the rest of the path at
    // compile time.
    sim::AppServer server({kSuffix, kMarks, ORRIN_SOURCE_DIR "/sim/data/server"});
    ASSERT_TRUE(server.start());
    httplib::Client cli("127.0.0.1", server.port());
    // Posts a signed form, expects error 0 and returns the parsed reply. The checks are EXPECT
    // because the ASSERT macros do not compile in a function that returns a value. Parse copies
    // the strings into the document, so the document stays usable after the response is gone.
    const auto ask = [&](const char* con, const char* act, std::vector<std::string> params) {
        rapidjson::Document doc;
        const auto res = cli.Post("/", signedForm(con, act, params), kFormType);
        EXPECT_TRUE(res && res->status == 200) << con;
        if (res) doc.Parse(res->body.c_str());
        EXPECT_TRUE(doc.IsObject() && doc.HasMember("error") && doc["error"].IsInt() && doc["error"].GetInt() == 0)
            << con;
        return doc;
    };
    // An empty body counts as not served, so a file left at zero bytes fails as well.
    const auto served = [&](const std::string& path) {
        const auto res = cli.Get(path.c_str());
        return res && res->status == 200 && !res->body.empty();
    };

    ask("LoginZan", "user_login", {"login_type=4", "user_id=NADBIC!D", "nick_name="});
    ask("Support", "getData", {"model=2", "type=1", "content=", "contact_way="});
    ask("SnZan", "record_sn", {"sn=1"});
    ask("FaqZan", "get_faq_list", {"page=1", "version=3"});

    const auto firmware = ask("FirmZanUpdate", "check_update", {"update_type=1"});
    ASSERT_TRUE(firmware["info"]["firm"].IsArray());
    for (const auto& firm : firmware["info"]["firm"].GetArray()) {
        EXPECT_TRUE(served(std::string("/") + firm["down_address"].GetString())) << firm["down_address"].GetString();
    }
    const auto notices = ask("NoticeZan", "zan_notice", {"page=1", "device_type=1"});
    ASSERT_TRUE(notices["info"].IsArray());
    for (const auto& notice : notices["info"].GetArray()) {
        EXPECT_TRUE(served(std::string("//") + notice["img_address"].GetString()));
        const std::string url = notice["url"].GetString();
        // rfind with position 0 looks at the start only, so this asks whether the address begins
        // with the server's base. Removing the base from base + "page.html" leaves page.html, and
        // the slash put in front makes it a request path.
        ASSERT_EQ(url.rfind(server.baseUrl(), 0), 0u) << url;
        EXPECT_TRUE(served("/" + url.substr(server.baseUrl().size())));
    }
    const auto courses = ask("CourseDownload", "get_course_list", {"user_id=1", "page=1", "type_id=1"});
    ASSERT_TRUE(courses["info"].IsArray());
    for (const auto& course : courses["info"].GetArray()) {
        EXPECT_TRUE(served(std::string("/") + course["picture"].GetString()));
        const auto zip = cli.Post("/", signedForm("CourseDownload", "downloads",
                                                  {"user_id=1", std::string("id=") + course["id"].GetString()}),
                                  kFormType);
        ASSERT_TRUE(zip);
        EXPECT_EQ(zip->status, 200);
        // A zip archive begins with the letters PK, which tells it from a JSON error that also
        // comes with status 200.
        EXPECT_EQ(zip->body.substr(0, 2), "PK");
    }
    // This path is fixed here and not read from one of the replies above.
    EXPECT_TRUE(served("/avatar/42.png"));
}

// Follows a login through the sources that can answer it. With no accounts the empty success comes
// back; with accounts a known user gets a uuid and an unknown or absent one gets error 2001; a
// reply set in code goes ahead of both.
TEST_F(AppServerTest, TheLoginAnswersByTheAccountsOnceThereAreAny) {
    // The folder's reply file wins over the accounts, so this server's login first answers by it.
    fs::remove(data_ / "replies/LoginZan_user_login.json");
    const std::string encoded = "NADBIC!D";  // the app's encoding of a user id
    // Accounts are keyed by the decoded user id, while the form carries the encoded one.
    const std::string id = server_->decodeField(encoded).value_or("");
    ASSERT_FALSE(id.empty());
    const std::string login = signedForm("LoginZan", "user_login", {"login_type=4", "user_id=" + encoded});
    EXPECT_EQ(post("/", login)->body, kEmptySuccess) << "no accounts: the empty success";

    // The uuid holds a quote, so it must be unescaped on reading and escaped again in the reply.
    // The second entry has a number where a text belongs, and it must not keep the first from
    // working.
    writeFile(data_ / "accounts.json", "{\"" + id + "\": \"u-\\\"9\", \"7\": 7}");
    // The new server is built before the old one is destroyed, but it starts only afterwards.
    // post() reads the port from server_ and so reaches the new one.
    server_ = std::make_unique<sim::AppServer>(sim::AppServer::Config{kSuffix, kMarks, data_.string()});
    ASSERT_TRUE(server_->start());
    EXPECT_EQ(post("/", login)->body, "{\"error\":0,\"info\":{\"uuid\":\"u-\\\"9\"}}");
    const std::string other = signedForm("LoginZan", "user_login", {"login_type=4", "user_id=xyz"});
    EXPECT_EQ(post("/", other)->body, errorReply(2001));
    EXPECT_EQ(post("/", signedForm("LoginZan", "user_login", {}))->body, errorReply(2001)) << "no user id";

    server_->removeAccount(id);
    // Removal leads to the refusal, not back to the empty success that was given before accounts
    // existed.
    EXPECT_EQ(post("/", login)->body, errorReply(2001));
    server_->setAccount(id, "u-42");
    EXPECT_EQ(post("/", login)->body, "{\"error\":0,\"info\":{\"uuid\":\"u-42\"}}");
    server_->setReply("LoginZan", "user_login", "{\"error\":5}");
    EXPECT_EQ(post("/", login)->body, "{\"error\":5}") << "a reply set in code wins";
}

namespace {

// A publish as the share stand-in sends it; `fields` replaces or adds raw JSON members.
std::string shareJson(const std::string& picture, int target, const std::string& extra = "") {
    return "{\"title\":\"\",\"text\":\"built it\",\"link\":\"http://l.example/x\",\"kind\":2,\"target\":" +
           std::to_string(target) + ",\"picture_name\":\"shareImg.png\",\"picture\":\"" +
           engine::Base64::encode(picture) + "\"" + extra + "}";
}

}  // namespace

// Publishes two good shares among eight faulty bodies, then follows the good ones through the
// board, the list and deletion. The share routes take their requests without the signed head that
// other forms need.
TEST_F(AppServerTest, KeepsPublishedSharesListsAndDeletesThem) {
    const uint8_t red[4] = {255, 0, 0, 255};
    const std::string png = sim::PngFiles::encode(3, 2, red);
    const auto publish = [&](const std::string& body) { return client().Post("/share/publish", body, "application/json"); };
    struct Case {
        std::string body;
        int status;
        std::string reply;
    };
    const Case cases[] = {
        {shareJson(png, 3), 200, "{\"error\":0,\"info\":{\"id\":1}}"},
        {shareJson(png, 5), 200, "{\"error\":0,\"info\":{\"id\":2}}"},
        {"not json", 400, errorReply(400)},
        {"[1,2]", 400, errorReply(400)},
        {"{\"title\":\"\",\"text\":\"t\"}", 400, errorReply(400)},  // fields missing
        {"{\"title\":1,\"text\":\"\",\"link\":\"\",\"kind\":2,\"target\":1,\"picture_name\":\"a\",\"picture\":\"\"}", 400,
         errorReply(400)},  // a number for a text
        {shareJson("GIF89a-not-a-png", 1), 400, errorReply(400)},
        {shareJson(png.substr(0, 7), 1), 400, errorReply(400)},  // shorter than the signature
        {"{\"title\":\"\",\"text\":\"\",\"link\":\"\",\"kind\":2,\"target\":1,\"picture_name\":\"a\",\"picture\":\"@@@@\"}",
         400, errorReply(400)},  // not Base64
        {std::string(sim::ShareBoard::kMaxBody + 1, ' '), 413, errorReply(413)},
    };
    for (const Case& c : cases) {
        const auto res = publish(c.body);
        // Cutting the message to 60 characters keeps the oversized body out of the test output.
        ASSERT_TRUE(res) << c.body.substr(0, 60);
        EXPECT_EQ(res->status, c.status) << c.body.substr(0, 60);
        EXPECT_EQ(res->body, c.reply) << c.body.substr(0, 60);
    }
    // Kept with the picture's own bytes.
    const auto kept = server_->shareBoard().shares();
    ASSERT_EQ(kept.size(), 2u);
    // The stored picture equals the original bytes, so it was decoded from Base64 on arrival.
    EXPECT_EQ(kept[0].picture, png);
    EXPECT_EQ(kept[0].text, "built it");
    EXPECT_EQ(kept[1].target, 5);

    const auto list = get("/share/list");
    ASSERT_TRUE(list);
    rapidjson::Document doc;
    doc.Parse(list->body.c_str());
    ASSERT_TRUE(doc.IsObject() && doc["info"].IsArray());
    ASSERT_EQ(doc["info"].Size(), 2u);
    // The list describes a picture by size and MD5, which is enough to tell whether it arrived
    // unchanged.
    EXPECT_EQ(doc["info"][0]["picture_bytes"].GetUint64(), png.size());
    EXPECT_EQ(std::string(doc["info"][0]["picture_md5"].GetString()), engine::Md5::hexOf(png));
    EXPECT_EQ(doc["info"][1]["id"].GetInt(), 2);

    struct Removal {
        const char* id;
        int status;
        size_t left;
    };
    // The second "1" is well formed but already gone, hence 404, while "x1" and the empty id are
    // no ids at all, hence 400. The refused calls leave the count at 1, and "all" empties the
    // board.
    const Removal removals[] = {{"1", 200, 1}, {"1", 404, 1}, {"x1", 400, 1}, {"", 400, 1}, {"all", 200, 0}};
    for (const Removal& r : removals) {
        const auto res = post("/share/delete", std::string("id=") + r.id);
        ASSERT_TRUE(res) << r.id;
        EXPECT_EQ(res->status, r.status) << r.id;
        EXPECT_EQ(server_->shareBoard().shares().size(), r.left) << r.id;
    }
    // Ids are never reused; a wrong method is refused.
    EXPECT_EQ(publish(shareJson(png, 1))->body, "{\"error\":0,\"info\":{\"id\":3}}");
    EXPECT_EQ(get("/share/publish")->status, 405);

    // Recorded under the share routes, the picture's bytes left out of the record.
    std::vector<std::string> routes;
    for (const auto& r : server_->requests()) routes.push_back(r.route);
    EXPECT_EQ(routes.front(), "share_publish");
    // Five removals were sent and three of them refused; refused calls are recorded too.
    EXPECT_EQ(std::count(routes.begin(), routes.end(), "share_delete"), 5);
    EXPECT_EQ(server_->requests().front().body, "(" + std::to_string(shareJson(png, 3).size()) + " bytes of JSON)");
}

TEST_F(AppServerTest, AFaultOnThePublishRouteKeepsNothing) {
    const uint8_t blue[4] = {0, 0, 255, 255};
    const std::string png = sim::PngFiles::encode(2, 2, blue);
    // The two names together form the route share_publish. The fault replaces the handling of the
    // request, so a body that would be accepted must leave no share behind.
    server_->setFault("share", "publish", sim::ServerFault::withStatus(500));
    const auto res = client().Post("/share/publish", shareJson(png, 1), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_TRUE(server_->shareBoard().shares().empty());
    // The list is a route of its own.
    EXPECT_EQ(get("/share/list")->body, "{\"error\":0,\"info\":[]}");
    // Any other body over its limit is refused, and recorded.
    EXPECT_EQ(client().Post("/", std::string(sim::AppServer::kMaxFormBody + 1, 'x'), "text/plain")->status, 413);
    EXPECT_EQ(server_->requests().back().status, 413);
}
