/*
 * Posts signed forms to the server and hands each reply to the reader its tag selects. A request
 * operation fills con_ and act_ and calls postServer, which signs them, ties this client to the
 * transfer and gives the request object away. The reply enters at responseCallback, where
 * transport and status failures are sorted out; responseSuccess then parses the body and lets the
 * readers store their results in the shared managers. Once there is a response object, each path
 * ends in notify, which is how the requester learns the outcome.
 */
#include "net/KelHttpClient.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/event/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "net/CourseManager.h"
#include "net/DialogBridge.h"
#include "net/ReplyReader.h"
#include "net/RequestClock.h"
#include "net/ServerReply.h"
#include "platform/LoginService.h"

using engine::FileUtils;

namespace {

// The pattern must take exactly one int. A result longer than 63 characters would be cut; the
// patterns used here stay well below that.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// "con=... act=... tag=... fields: a b c (n bytes)": what a request was, without its values.
std::string describe(const std::string& con, const std::string& act, const std::string& tag,
                     const std::vector<std::string>& params, size_t bytes) {
    std::string text = "con=" + con + " act=" + act + " tag=" + tag + " fields:";
    // Keeps what stands before the first "=", so "page=2" is logged as "page". A parameter without
    // "=" would be logged whole.
    for (const std::string& param : params) text += " " + param.substr(0, param.find('='));
    return text + " (" + std::to_string(bytes) + " bytes)";
}

// The engine knows a picture by its PNG header; anything else would show as nothing.
bool isPicture(const std::string& path) {
    const FileUtils::Data data = FileUtils::getInstance()->getDataFromFile(path);
    // The call needs somewhere to put the size, but only its verdict is used.
    int width = 0;
    int height = 0;
    return engine::Texture2D::readPngSize(data.data(), data.size(), width, height);
}

}  // namespace

std::shared_ptr<KelHttpClient> KelHttpClient::create() {
    // The constructor is protected, which std::make_shared cannot reach, so the object is made
    // with new. The nothrow form returns null instead of throwing, which the next check relies on.
    KelHttpClient* raw = new (std::nothrow) KelHttpClient();
    if (!raw) return nullptr;
    // The shared_ptr takes over before init, so a failed init frees the client, and postServer can
    // later call shared_from_this.
    std::shared_ptr<KelHttpClient> client(raw);
    if (!client->init()) return nullptr;
    return client;
}

KelHttpClient::~KelHttpClient() { engine::log("rm kel"); }

bool KelHttpClient::init() {
    request_ = engine::HttpRequest::create();
    request_->setRequestType(engine::HttpRequest::Type::Post);
    request_->setUrl(CommonManager::getInstance()->getBaseHttp());
    engine::HttpClient* http = engine::HttpClient::getInstance();
    http->setTimeoutForConnect(10);
    http->setTimeoutForRead(10);
    return true;
}

void KelHttpClient::login(LoginType type, std::string, std::string nickName) {
    con_ = "LoginZan";
    act_ = "user_login";
    // signedForm joins values as they are, so the user id and the free text of the nick name are
    // encoded first; a raw "&" in a name would start a new field.
    std::vector<std::string> params = {
        format("login_type=%d", static_cast<int>(type)),
        "user_id=" + kel_encode(LoginService::getInstance()->getUserId()),
        "nick_name=" + kel_encode(nickName),
    };
    postServer(params, "login");
}

void KelHttpClient::checkVersion() {
    con_ = "FirmZanUpdate";
    act_ = "check_update";
    std::vector<std::string> params = {"update_type=1", "version_cc=", "version_bal=", "version_code="};
    postServer(params, "checkVersion");
}

void KelHttpClient::submitFeedBack(int type, std::string content, std::string contact) {
    con_ = "Support";
    act_ = "getData";
    // The two texts typed by the user are encoded for the same reason as in login; the numbers can
    // go out plain.
    std::vector<std::string> params = {
        "model=2",
        format("type=%d", type),
        "content=" + kel_encode(content),
        "contact_way=" + kel_encode(contact),
    };
    postServer(params, "submitFeedBack");
}

void KelHttpClient::getCourseList(int page) {
    con_ = "CourseDownload";
    act_ = "get_course_list";
    std::vector<std::string> params = {"user_id=1", format("page=%d", page), "type_id=1"};
    postServer(params, "getCourseList");
}

void KelHttpClient::getQuestions(int page) {
    con_ = "FaqZan";
    act_ = "get_faq_list";
    // The language index goes out one higher, so language 0 is sent as "version=1".
    std::vector<std::string> params = {format("page=%d", page),
                                       format("version=%d", CommonManager::getInstance()->language + 1)};
    postServer(params, "getQuestions");
}

void KelHttpClient::getNotice() {
    con_ = "NoticeZan";
    act_ = "zan_notice";
    std::vector<std::string> params = {"page=1", "device_type=1"};
    postServer(params, "getNotice");
}

void KelHttpClient::sendMainSn(std::string sn) {
    con_ = "SnZan";
    act_ = "record_sn";
    std::vector<std::string> params = {"sn=" + sn};
    postServer(params, "sendMainSn");
}

std::string KelHttpClient::signedForm(const std::string& con, const std::string& act, const std::string& time,
                                      const std::vector<std::string>& params) {
    // The auth code is computed from con, act and the same time string that the form carries. Time
    // is therefore a parameter here: reading the clock twice could give a code that does not match
    // the "time" field. The parameters are not part of the code's input.
    std::string body = "con=" + con + "&act=" + act + "&time=" + time +
                       "&auth_code=" + KelTool::getAuthCode(con, act, time) + "&customer_id=1";
    // Each parameter must already read "name=value". With "page=2" the form ends in
    // "&customer_id=1&page=2"; with no parameters it ends after the customer id.
    for (const std::string& param : params) body += "&" + param;
    return body;
}

void KelHttpClient::postServer(std::vector<std::string>& params, std::string tag) {
    // request_ is moved away at the end of this method, so null marks a client that has already
    // sent. The callback is not called in this case.
    if (!request_) {
        // A client serves one request; a second one would post nothing.
        engine::log("postServer: client already used (tag=%s)", tag.c_str());
        return;
    }
    const std::string body = signedForm(con_, act_, std::to_string(RequestClock::now()), params);
    // Stored before sending, because responseSuccess chooses the reader by tag_ when the reply
    // comes.
    tag_ = tag;
    request_->setTag(tag);
    request_->setRequestData(body);
    engine::log("postdata: %s", describe(con_, act_, tag, params, body.size()).c_str());
    // Works only on a client owned by a shared_ptr, as create returns it. The handler's copy keeps
    // the client alive even if the requester drops its own pointer at once.
    std::shared_ptr<KelHttpClient> self = shared_from_this();
    request_->setResponseCallback(
        [self](engine::HttpClient* client, std::shared_ptr<engine::HttpResponse> response) {
            self->responseCallback(client, std::move(response));
        });
    // From here the transfer holds the request and the request this client, until the reply.
    std::shared_ptr<engine::HttpRequest> request = std::move(request_);
    engine::HttpClient::getInstance()->send(request);
}

void KelHttpClient::MD5End(engine::Md5& state, char* out) {
    const std::string hex = state.finalHex();
    // std::string::copy writes no terminator, so the zero byte is added by hand.
    hex.copy(out, 32);
    out[32] = '\0';
}

std::string KelHttpClient::kel_encode(std::string text) {
    const AppSettings* settings = AppSettings::getInstance();
    const std::string& suffix = settings->getSigningSuffix();
    const std::string& marks = settings->getFieldMarks();
    std::string encoded = engine::Base64::encode(text);
    // The limit keeps each insert position inside the string: the last one is 2n - 1, and by then
    // the text has grown to at least that length. An empty text or suffix gives n = 0 and nothing
    // is inserted.
    const size_t n = std::min({encoded.size(), suffix.size(), size_t{7}});
    // Each insert shifts the rest by one, hence positions 1, 3, 5 and so on. With the text "hi",
    // which is "aGk=" in Base64, and a suffix "XYZ", the steps are "aXGk=", "aXGYk=" and
    // "aXGYkZ=".
    for (size_t i = 0; i < n; ++i) encoded.insert(1 + 2 * i, 1, suffix[i]);
    // The replacement follows the interleaving, so it also applies to suffix characters. The order
    // of both steps decides the bytes sent and has to stay. With fewer than three marks the Base64
    // signs are left as they are.
    if (marks.size() >= 3) {
        encoded = str_replace(encoded, "=", std::string(1, marks[0]));
        encoded = str_replace(encoded, "+", std::string(1, marks[1]));
        encoded = str_replace(encoded, "/", std::string(1, marks[2]));
    }
    engine::log("kel_encode: %zu bytes in, %zu out", text.size(), encoded.size());
    return encoded;
}

std::string KelHttpClient::str_replace(const std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position without moving on, so the loop below would
    // not end.
    if (from.empty()) return text;
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        result.append(text, pos, hit - pos);
        result += to;
        // Continues in the source text behind the hit and does not look at the inserted text
        // again. Replacing "a" by "aa" in "aa" therefore gives "aaaa" and stops.
        pos = hit + from.size();
    }
    // Adds what follows the last hit; without a hit pos is still 0 and this copies the whole text.
    result.append(text, pos, std::string::npos);
    return result;
}

void KelHttpClient::notify(int code) {
    // A copy: the callback may replace this client's callback while it runs.
    Callback callback = callback_;
    if (callback) callback(code);
}

void KelHttpClient::responseCallback(engine::HttpClient*, std::shared_ptr<engine::HttpResponse> response) {
    if (response) {
        // The request's handler holds this client; drop it so nothing keeps the pair alive.
        if (const auto& request = response->getHttpRequest()) request->setResponseCallback(nullptr);
    }
    if (!response) return;
    if (!response->isSucceed()) {
        // Noted before notify, because the callback may detach itself there, and the dialog
        // depends on whether a requester was listening when the reply came.
        const bool hasCallback = static_cast<bool>(callback_);
        notify(-1);
        engine::log("response failed, error buffer:%s", response->getErrorBuffer().c_str());
        DialogBridge::showNetworkError(hasCallback);
        return;
    }
    // The server was reached but gave another status: the requester gets -1 and no network dialog
    // is shown.
    if (response->getResponseCode() != 200) {
        notify(-1);
        return;
    }
    std::string body = response->getResponseDataString();
    engine::log("get: tag=%s (%zu bytes)", tag_.c_str(), body.size());
    responseSuccess(std::move(body));
}

void KelHttpClient::responseSuccess(std::string body) {
    // Has to live until the end of the method, since the readers below work on the info taken from
    // it.
    ServerReply reply(body);
    switch (reply.kind()) {
    case ServerReply::Kind::Empty:
        // Nothing to read, but the requester must hear: a login would otherwise keep its
        // loading layer up for good.
        notify(-1);
        return;
    case ServerReply::Kind::Refused:
        engine::log("reply: tag=%s error=%d", tag_.c_str(), reply.error());
        notify(reply.error());
        return;
    // An answer without error and without content counts as success, and no reader runs.
    case ServerReply::Kind::NoInfo:
        notify(0);
        return;
    case ServerReply::Kind::Info:
        break;
    }
    const rapidjson::Value& info = reply.info();
    // The first three readers are skipped for a null info, while checkQuestions and checkNotice
    // receive it too. Tags without a branch, such as "submitFeedBack" and "sendMainSn", go
    // straight to the final notify.
    if (tag_ == "checkVersion") {
        if (!info.IsNull()) checkSuccess(info);
    } else if (tag_ == "getCourseList") {
        if (!info.IsNull()) checkCourseList(info);
    } else if (tag_ == "login") {
        std::string uuid;
        if (!info.IsNull() && ReplyReader::loginUuid(info, uuid)) LoginService::getInstance()->setUserUuid(uuid);
    } else if (tag_ == "getQuestions") {
        checkQuestions(info);
    } else if (tag_ == "getNotice") {
        checkNotice(info);
    }
    // Comes after the readers, so a callback already finds their results in the managers.
    notify(0);
}

void KelHttpClient::checkSuccess(const rapidjson::Value& info) {
    CommonManager* common = CommonManager::getInstance();
    for (engine::ValueMap& entry : ReplyReader::firmwareEntries(info, common->getBaseHttp())) {
        common->addFirmware(entry);
    }
}

void KelHttpClient::checkCourseList(const rapidjson::Value& info) {
    std::vector<CourseListInfo> list = ReplyReader::courseList(info, CommonManager::getInstance()->getBaseHttp());
    CourseManager::getInstance()->checkCourseListInfo(list);
}

void KelHttpClient::checkQuestions(const rapidjson::Value& info) {
    CommonManager::getInstance()->setQuestionList(ReplyReader::questions(info));
}

void KelHttpClient::checkNotice(const rapidjson::Value& info) {
    CommonManager* common = CommonManager::getInstance();
    FileUtils* files = FileUtils::getInstance();
    std::vector<NoticeInfo> list = ReplyReader::notices(info, common->getBaseHttp());
    for (size_t i = 0; i < list.size(); ++i) {
        const NoticeInfo& notice = list[i];
        const std::string full = files->getWritablePath() + notice.imgFile;
        engine::log("fileName = %s", full.c_str());
        // The picture of that name and its ".tmp" file go before the new download starts, so an
        // earlier picture cannot pass for the new one. If the download then fails, there is no
        // picture under this name.
        if (files->isFileExist(full + ".tmp")) files->removeFile(full + ".tmp");
        if (files->isFileExist(full)) files->removeFile(full);
        // Index and path are captured by value, because the handler may run after this loop and
        // its variables are gone.
        const size_t index = i;
        common->downFile(
            notice.imgFile, notice.img_address,
            [index, full](bool ok) {
                // A 200 answer can still carry an error page or nothing at all.
                if (ok && !isPicture(full)) {
                    engine::log("notice picture %s is not a picture", full.c_str());
                    FileUtils::getInstance()->removeFile(full);
                    // From here a file that is no picture is treated like a failed download: no
                    // ready mark and no event.
                    ok = false;
                }
                engine::log("downNotice suuceess = %d", ok ? 1 : 0);
                if (!ok) return;
                // The index is the notice's position in the list given to setNoticeList, so that
                // order must not change in between. The mark is set before the event, so listeners
                // find it in place.
                CommonManager::getInstance()->setNoticeReady(index, true);
                engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("checkNotice");
            },
            false);
    }
    common->setNoticeList(list);
}

void KelHttpClient::checkFeedBack(const rapidjson::Value&) {}

void KelHttpClient::installSerialReporter() {
    CommonManager::getInstance()->setSerialReporter([](const std::string& sn) {
        // The local pointer ends with this statement, and the transfer itself keeps the client
        // alive until the reply. If no client can be made, this serial number is not sent.
        if (auto client = create()) client->sendMainSn(sn);
    });
}
