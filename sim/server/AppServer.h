#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/server/AccountBook.h"
#include "sim/server/DataFolder.h"
#include "sim/server/RecordedRequest.h"
#include "sim/server/RequestLog.h"
#include "sim/server/ServerFault.h"
#include "sim/server/ShareBoard.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sim {

// The app's regional server on loopback: real HTTP on 127.0.0.1, a port of its own, serving
// on a thread pool of its own. It checks every signed form, answers the API from its data
// folder (or from replies set in code), serves downloads, records every request and can be
// told to misbehave. Layout of the data folder and the wire rules: sim/server/README.md.
class AppServer {
public:
    struct Config {
        std::string signingSuffix;  // the app's signing constant
        std::string fieldMarks;     // the three characters that stand for "=", "+", "/" in encoded fields
        std::string dataDir;        // the data folder; empty for none
    };

    // The server's own refusals, answered with status 200 as {"error":code,"info":null}.
    static constexpr int kErrorBadRequest = 1000;     // no con, act, time or auth_code
    static constexpr int kErrorBadSignature = 1001;   // auth_code does not match
    static constexpr int kErrorUnknownAction = 1002;  // no reply for that con and act

    explicit AppServer(Config config);
    ~AppServer();
    AppServer(const AppServer&) = delete;
    AppServer& operator=(const AppServer&) = delete;

    // Listens on 127.0.0.1, on a free port when `port` is 0, else on that port (to come back
    // where a stopped server was). False when the port cannot be bound.
    bool start(int port = 0);
    // Stops listening, cuts stalls short and joins the serving thread. Safe to repeat.
    void stop();
    bool running() const { return running_; }
    // The port last listened on; kept after stop, so a client can be pointed at a dead port.
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/", the form the app's API bases take.
    std::string baseUrl() const;

    void setSigningSuffix(const std::string& suffix);

    // Replies and faults set in code win over the data folder. A file fault takes a URL path
    // ("/notice/n1.png", slashes folded); the global fault applies where no other is set.
    void setReply(const std::string& con, const std::string& act, std::string body, int status = 200);
    void setFault(const std::string& con, const std::string& act, ServerFault fault);
    void setFileFault(const std::string& urlPath, ServerFault fault);
    void setGlobalFault(ServerFault fault);
    // Packages and downloads held in memory, over the data folder's: the package of a course
    // (answered to CourseDownload/downloads), and a download by URL path ("/courseIcon/3.png").
    void setPackage(int courseId, std::string bytes);
    void setFile(const std::string& urlPath, std::string bytes);
    // The replies, faults, packages and files set in code are gone.
    void clearOverrides();
    // The accounts the login answers by (see AccountBook): the data folder's "accounts.json",
    // changed here. A reply set in code or a reply file for the login still wins.
    void setAccount(const std::string& userId, const std::string& uuid);
    void removeAccount(const std::string& userId);

    std::vector<RecordedRequest> requests() const { return log_.snapshot(); }
    // The requests from the `first`th on (0 for all), for readers that follow the record.
    std::vector<RecordedRequest> requestsFrom(size_t first) const { return log_.snapshotFrom(first); }
    void clearRequests() { log_.clear(); }
    // True once `count` requests have arrived since the last clear.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    std::string dumpRequests(bool details = false) const { return log_.format(details); }

    // What the share service published ("/share/publish"), listed ("/share/list") and deleted
    // ("/share/delete"); the host reads and deletes here directly.
    ShareBoard& shareBoard() { return shareBoard_; }
    const ShareBoard& shareBoard() const { return shareBoard_; }
    // The share service's actions, by the part of the path after "/share/".
    static constexpr const char* kShareCon = "share";
    // Largest body of any other request.
    static constexpr size_t kMaxFormBody = 1u << 20;

    // The route of an API request: "<con>_<act>".
    static std::string routeKey(const std::string& con, const std::string& act);

    // Decodes a field the app encoded (user_id, nick_name, content, contact_way).
    std::optional<std::string> decodeField(const std::string& text) const;

private:
    struct Reply {
        std::string body;
        int status = 200;
    };
    struct Answer;

    void handle(const httplib::Request& req, httplib::Response& res);
    Answer answer(const httplib::Request& req, RecordedRequest& record);
    Answer answerNormally(const httplib::Request& req, const RecordedRequest& record,
                          const std::optional<std::string>& folded);
    Answer answerApi(const RecordedRequest& record);
    std::optional<Answer> answerLogin(const RecordedRequest& record);
    Answer answerFile(const std::string& urlPath);
    Answer answerShare(const httplib::Request& req, const RecordedRequest& record);
    Answer sendFile(const std::filesystem::path& path);
    Answer sendBytes(const std::string& bytes, const std::string& name, std::string outcome);
    RecordedRequest::Signature checkSignature(const RecordedRequest& record) const;
    ServerFault faultFor(const std::string& route) const;
    // Waits out a stall; false when stop() cut it short.
    bool waitStall(int ms);
    void apply(Answer answer, httplib::Response& res);
    // The body through a provider that throttles it or cuts it short.
    void applyShaped(Answer answer, httplib::Response& res);


    Config config_;
    DataFolder data_;
    RequestLog log_;

    mutable std::mutex mutex_;  // guards the suffix and the overrides
    std::map<std::string, Reply> replies_;
    std::map<std::string, ServerFault> faults_;  // by route key or folded file path
    std::map<int, std::string> packages_;
    std::map<std::string, std::string> files_;   // by folded URL path
    std::optional<ServerFault> globalFault_;
    AccountBook accounts_;
    ShareBoard shareBoard_;

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> port_{0};
};

}  // namespace sim
