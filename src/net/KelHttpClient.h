#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "platform/LoginType.h"

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
class Md5;
}  // namespace engine

// One signed request to the current region's server. Usage: create, optionally setCallBack, then
// exactly one request operation. The callback runs later on the main thread, at most once, with
// 0 (the server answered without error; the request's reader has run), the server's non-zero
// "error", or -1 (transport failure, a status other than 200, or an empty body).
//
// Ownership is shared: the request in flight keeps its client alive until the reply has been
// handled, and a requester that may go away first keeps the returned pointer (or a weak_ptr to
// it) and can call setCallBack({}) on it at any time, before or after the reply.
//
// Nothing secret is logged: neither the auth code, nor encoded field values, nor reply bodies.
class KelHttpClient : public std::enable_shared_from_this<KelHttpClient> {
public:
    using Callback = std::function<void(int)>;

    // Null when the client cannot be made.
    static std::shared_ptr<KelHttpClient> create();
    virtual ~KelHttpClient();

    // A form POST to CommonManager::getBaseHttp() as it is now; sets the shared HTTP client's
    // connect and read time-outs to 10 s.
    virtual bool init();
    virtual std::string getConStr() const { return con_; }
    virtual void setConStr(const std::string& con) { con_ = con; }
    virtual std::string getactStr() const { return act_; }
    virtual void setactStr(const std::string& act) { act_ = act; }

    // Replaces the callback; an empty function detaches the requester.
    void setCallBack(Callback callback) { callback_ = std::move(callback); }

    // The request operations; the second argument of login is not used.
    void login(LoginType type, std::string ignored, std::string nickName);
    void checkVersion();
    void submitFeedBack(int type, std::string content, std::string contact);
    void getCourseList(int page);
    void getQuestions(int page);
    void getNotice();
    void sendMainSn(std::string sn);

    // The signed form followed by "&" and each parameter, as it is posted.
    static std::string signedForm(const std::string& con, const std::string& act, const std::string& time,
                                  const std::vector<std::string>& params);
    // Builds the signed form of con, act and the parameters and sends it; `tag` picks the reader.
    void postServer(std::vector<std::string>& params, std::string tag);
    // Finishes the digest into `out` (at least 33 bytes): 32 lower-case hex digits and a zero byte.
    static void MD5End(engine::Md5& state, char* out);
    // The login and feedback field encoding: Base64 with the signing suffix interleaved into its
    // first seven characters, then "=", "+" and "/" replaced by the agreed field marks.
    static std::string kel_encode(std::string text);
    // Every occurrence of `from` replaced by `to`, scanning on after each inserted text.
    static std::string str_replace(const std::string& text, const std::string& from, const std::string& to);

    void responseCallback(engine::HttpClient* client, std::shared_ptr<engine::HttpResponse> response);
    void responseSuccess(std::string body);

    // The readers of a successful reply's "info", one per request tag.
    void checkSuccess(const rapidjson::Value& info);
    void checkCourseList(const rapidjson::Value& info);
    void checkQuestions(const rapidjson::Value& info);
    void checkNotice(const rapidjson::Value& info);
    void checkFeedBack(const rapidjson::Value& info);

    // Makes CommonManager report a changed controller serial number with sendMainSn (no callback).
    // Called once at start-up.
    static void installSerialReporter();

    // The tag of the request sent, "" before.
    const std::string& getTag() const { return tag_; }

protected:
    KelHttpClient() = default;

private:
    void notify(int code);

    std::shared_ptr<engine::HttpRequest> request_;
    std::string con_;
    std::string act_;
    Callback callback_;
    std::string tag_;
};
