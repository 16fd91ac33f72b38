/*
 * Runs a local HTTP server that stands in for the app's backend, with replies, files and faults
 * that can be set while it runs. handle() records a request, answer() gives it a route, logs it
 * and applies any fault, and answerNormally() picks the share, API or file branch; the resulting
 * Answer is sent by apply() or, when paced, applyShaped(). Overrides set in code are looked up
 * before the data folder. mutex_ guards the overrides, the accounts and the signing suffix, while
 * stopMutex_ guards only the stop flag that ends waits early.
 */
#include "sim/server/AppServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <system_error>

#include "sim/server/FormFields.h"
#include "sim/server/FormSigning.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

const char kJson[] = "application/json";

// The actions of the app's request table; without a stored reply they get an empty success.
const char* const kKnownActions[][2] = {
    {"LoginZan", "user_login"},     {"FirmZanUpdate", "check_update"}, {"Support", "getData"},
    {"CourseDownload", "get_course_list"}, {"FaqZan", "get_faq_list"},     {"NoticeZan", "zan_notice"},
    {"SnZan", "record_sn"},
};

bool isKnownAction(const std::string& con, const std::string& act) {
    for (const auto& known : kKnownActions) {
        if (con == known[0] && act == known[1]) return true;
    }
    return false;
}

// Reply texts may name the server itself; its port is only known once it listens.
std::string withBase(std::string text, const std::string& base) {
    static const std::string kMark = "{{base}}";
    // The search goes on behind the inserted base, so the inserted text is never scanned again.
    // The base ends in a slash, so what follows the mark needs none of its own.
    for (size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + base.size())) {
        text.replace(at, kMark.size(), base);
    }
    return text;
}

std::string errorBody(int code) { return "{\"error\":" + std::to_string(code) + ",\"info\":null}"; }

// "publish", "list" or "delete" for a path of the share service, else "".
std::string shareAction(const std::optional<std::string>& folded) {
    static const std::string kPrefix = "/share/";
    if (!folded || folded->compare(0, kPrefix.size(), kPrefix) != 0) return "";
    // The rest must match exactly: "/share/list" leaves "list", while "/share/list/x" leaves
    // "list/x", which is no share action and is handled as an ordinary path.
    const std::string act = folded->substr(kPrefix.size());
    return act == "publish" || act == "list" || act == "delete" ? act : "";
}

// Goes by the last extension, compared case by case as written; a name without a known one is sent
// as plain bytes.
std::string mimeFor(const fs::path& path) {
    const std::string ext = path.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".zip") return "application/zip";
    if (ext == ".json") return kJson;
    if (ext == ".html" || ext == ".htm") return "text/html";
    if (ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

// Shuts down the accepted socket of one connection, so the client gets no reply at all.
// httplib hands handlers no socket, so it is found by its two ports among the open files.
void dropConnection(int localPort, int remotePort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are no numbers, and the descriptor that this listing itself
        // holds open.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Fails for open files that are not sockets, which are passed over this way.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) continue;
        // The listening socket has the same local port but no peer, so it fails here and stays
        // untouched.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (ntohs(peer.sin_port) != remotePort) continue;
        // Shut down, not closed: httplib still owns the descriptor and closes it later. Closing it
        // here could let another thread get the same number and then lose it.
        shutdown(static_cast<int>(fd), SHUT_RDWR);
        break;
    }
    closedir(dir);
}

}  // namespace

// What to send for one request, decided completely before anything is written. Body uses `body`,
// File uses `file` (opened only when sending), and Drop sends nothing. `outcome` goes to the
// request log, not to the client.
struct AppServer::Answer {
    enum class Kind { Body, File, Drop };
    Kind kind = Kind::Body;
    int status = 200;
    std::string contentType = kJson;
    std::string body;
    fs::path file;
    std::string outcome;
    // Set by the Truncate and Corrupt faults: where the sent bytes stop, which byte is flipped.
    long long truncateAt = -1;
    // Both offsets count from 0 at the start of the body; a negative one leaves its fault off.
    long long corruptAt = -1;
    // Throttle: how the body is paced.
    ServerFault shape;

    static Answer json(std::string body, int status, std::string outcome) {
        Answer a;
        a.body = std::move(body);
        a.status = status;
        a.outcome = std::move(outcome);
        return a;
    }
    static Answer text(int status, std::string contentType, std::string body, std::string outcome) {
        Answer a;
        a.status = status;
        a.contentType = std::move(contentType);
        a.body = std::move(body);
        a.outcome = std::move(outcome);
        return a;
    }
};

// The parameter is moved from, so data_ reads config_ instead; config_ must therefore be declared
// before data_. Without an accounts text the book stays out of use and answerLogin() declines.
AppServer::AppServer(Config config) : config_(std::move(config)), data_(config_.dataDir) {
    if (auto text = data_.accounts()) accounts_.read(*text);
}

void AppServer::setAccount(const std::string& userId, const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.set(userId, uuid);
}

void AppServer::removeAccount(const std::string& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.remove(userId);
}

// Nothing is returned while the book is not in use, and answerApi() then falls back to its plain
// empty success.
std::optional<AppServer::Answer> AppServer::answerLogin(const RecordedRequest& record) {
    // Decoded before the lock is taken, because decodeField() locks mutex_ itself and would
    // deadlock under it.
    const std::optional<std::string> userId = decodeField(record.field("user_id"));
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accounts_.inUse()) return std::nullopt;
    // A user id that cannot be decoded is answered like an unknown account.
    const std::optional<std::string> uuid = userId ? accounts_.uuidOf(*userId) : std::nullopt;
    if (!uuid) return Answer::json(AccountBook::kUnknownReply, 200, "unknown account");
    return Answer::json(AccountBook::knownReply(*uuid), 200, "account");
}

// The listening thread uses this object and must be joined before the members go.
AppServer::~AppServer() { stop(); }

// The setters and answer() both build their keys here, so an override meets its request: "FaqZan"
// and "get_faq_list" give "FaqZan_get_faq_list".
std::string AppServer::routeKey(const std::string& con, const std::string& act) { return con + "_" + act; }

// Binds on the calling thread, so a busy port is reported as false at once, then listens on its
// own thread. Port 0 takes any free port, which baseUrl() tells afterwards. Starting a running
// server changes nothing, even with another port.
bool AppServer::start(int port) {
    if (running_) return true;
    auto server = std::make_unique<httplib::Server>();
    // One request per connection and short idle waits, so stop() never waits on an idle client.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    // Room for an oversized share to be read and recorded before it is refused; any other body
    // over kMaxFormBody is refused in the handler. Beyond this httplib refuses unrecorded.
    server->set_payload_max_length(2 * ShareBoard::kMaxBody);
    // httplib's default adds SO_REUSEPORT, which would let a second server share a busy port.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    // Both patterns match every path; sorting by path is left to answer(), so that unknown paths
    // are recorded too.
    server->Get(".*", handler);
    server->Post(".*", handler);

    int bound = 0;
    if (port == 0) {
        bound = server->bind_to_any_port("127.0.0.1");
    } else if (server->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) return false;
    {
        // Clears the flag of an earlier stop(); otherwise every stall after a restart would be cut
        // short at once.
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = false;
    }
    // Must be in place before the thread starts, since the thread reads server_.
    server_ = std::move(server);
    port_ = bound;
    // Tells the wait below that listening ended before it was ever seen running, which would
    // otherwise spin for good. It is shared, so the thread holds its own reference.
    auto returned = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, returned] {
        server_->listen_after_bind();
        *returned = true;
    });
    // httplib ignores stop() until it is listening, so wait for that before handing back.
    while (!server_->is_running() && !*returned) std::this_thread::yield();
    if (*returned) {
        // Joined before the server is destroyed, as the thread may still be leaving
        // listen_after_bind().
        thread_.join();
        server_.reset();
        return false;
    }
    running_ = true;
    return true;
}

// Can be called again or without a start: each step checks for something to stop.
void AppServer::stop() {
    {
        // The flag changes under the mutex of the wait, so a handler about to sleep in waitStall()
        // cannot miss the signal. This comes before the server's stop, because the join below
        // waits for handlers that are still stalled or pacing a body.
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    // Only after the join, as the thread works on this object until then.
    server_.reset();
    running_ = false;
}

std::string AppServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void AppServer::setSigningSuffix(const std::string& suffix) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_.signingSuffix = suffix;
}

void AppServer::setReply(const std::string& con, const std::string& act, std::string body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[routeKey(con, act)] = Reply{std::move(body), status};
}

void AppServer::setFault(const std::string& con, const std::string& act, ServerFault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[routeKey(con, act)] = fault;
}

// File faults share the map with action faults and are keyed by the folded path, the form answer()
// uses as the route. A path that does not fold is ignored.
void AppServer::setFileFault(const std::string& urlPath, ServerFault fault) {
    const auto folded = DataFolder::foldPath(urlPath);
    if (!folded) return;
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[*folded] = fault;
}

void AppServer::setGlobalFault(ServerFault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    globalFault_ = fault;
}

// Replaces an earlier package of that id. The key is a number, so a request for "007" finds
// package 7.
void AppServer::setPackage(int courseId, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    packages_[courseId] = std::move(bytes);
}

// The root path is left out because a POST to it is an API call.
void AppServer::setFile(const std::string& urlPath, std::string bytes) {
    const auto folded = DataFolder::foldPath(urlPath);
    if (!folded || *folded == "/") return;
    std::lock_guard<std::mutex> lock(mutex_);
    files_[*folded] = std::move(bytes);
}

// Accounts, the signing suffix, published shares and the request log are not touched.
void AppServer::clearOverrides() {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.clear();
    faults_.clear();
    globalFault_.reset();
    packages_.clear();
    files_.clear();
}

bool AppServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    return log_.waitForCount(count, timeout);
}

// Takes mutex_, so no caller may hold it.
std::optional<std::string> AppServer::decodeField(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return FormSigning::decodeField(text, config_.signingSuffix, config_.fieldMarks);
}

// An entry for the route wins over the global fault even when its kind is None, which exempts a
// single route from a global fault.
ServerFault AppServer::faultFor(const std::string& route) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = faults_.find(route);
    if (it != faults_.end()) return it->second;
    return globalFault_.value_or(ServerFault{});
}

// True when the whole time has passed, false when stop() came first. The predicate is also checked
// before sleeping, so a wait begun after stop() returns at once.
bool AppServer::waitStall(int ms) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    return !stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

RecordedRequest::Signature AppServer::checkSignature(const RecordedRequest& record) const {
    const std::string code = record.field("auth_code");
    std::string suffix;
    {
        // The suffix is copied out so that the code is computed without holding the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        suffix = config_.signingSuffix;
    }
    const std::string expected =
        FormSigning::authCode(record.field("con"), record.field("act"), record.field("time"), suffix);
    // An empty expected code counts as bad, so an empty result can never match.
    return !expected.empty() && code == expected ? RecordedRequest::Signature::Good : RecordedRequest::Signature::Bad;
}

// Runs on httplib's worker threads, possibly several at once, so the record and the reply are
// local and shared state is reached through locks.
void AppServer::handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record;
    record.time = std::chrono::system_clock::now();
    record.method = req.method;
    record.path = req.path;
    record.target = req.target.empty() ? req.path : req.target;
    for (const auto& header : req.headers) {
        // httplib files the connection's addresses among the headers; they are not the client's.
        const std::string& name = header.first;
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        record.headers.emplace_back(name, header.second);
    }
    const std::string share = shareAction(DataFolder::foldPath(req.path));
    if (req.method == "POST") {
        // A publish carries JSON, a picture in it: the record keeps its size, not the bytes.
        if (share == "publish") {
            record.body = "(" + std::to_string(req.body.size()) + " bytes of JSON)";
        } else {
            record.body = req.body;
            // A larger body is recorded but not parsed. Without fields it gets its path as the
            // route, and answerNormally() refuses it with 413.
            if (req.body.size() <= kMaxFormBody) record.form = FormFields::parse(req.body).fields();
        }
    }
    Answer reply;
    try {
        reply = answer(req, record);
    } catch (const std::exception&) {
        // A failure while answering becomes an ordinary reply, so it is logged and sent like the
        // others.
        reply = Answer::text(500, "text/plain", "server error", "server error");
    }
    if (reply.kind == Answer::Kind::Drop) {
        dropConnection(req.local_port, req.remote_port);
        // Status -1 in the log means that no reply was sent. The 500 below only fills the response
        // that httplib still handles after the socket is shut down.
        log_.finish(record.sequence, -1, reply.outcome);
        res.status = 500;
        return;
    }
    // Finished before sending, so the log tells which reply was chosen and not how much of it the
    // client read.
    log_.finish(record.sequence, reply.status, reply.outcome);
    apply(std::move(reply), res);
}

// Fills in the route, signature and sequence of the record; handle() needs the sequence afterwards
// to finish the log entry.
AppServer::Answer AppServer::answer(const httplib::Request& req, RecordedRequest& record) {
    const auto folded = DataFolder::foldPath(req.path);
    const bool api = req.method == "POST" && folded && *folded == "/";
    const std::string share = shareAction(folded);
    // The route is also the key for faults: con and act for an API call, the share action for the
    // share service, else the folded path. A path that does not fold is kept as it came.
    if (api && !record.field("con").empty() && !record.field("act").empty()) {
        record.route = routeKey(record.field("con"), record.field("act"));
    } else if (!share.empty()) {
        record.route = routeKey(kShareCon, share);
    } else {
        record.route = folded ? *folded : req.path;
    }
    // Checked before the record is added, so the logged copy carries the result. A request without
    // a code keeps the default.
    if (!record.field("auth_code").empty()) record.signature = checkSignature(record);
    // Logged before the fault is applied, so stalled and dropped requests are visible while or
    // although they get no reply.
    record.sequence = log_.add(record);

    const ServerFault fault = faultFor(record.route);
    const std::string faultText = "fault: " + fault.describe();
    switch (fault.kind) {
        case ServerFault::Kind::None: break;
        case ServerFault::Kind::Stall:
            // After a full stall the request goes on to its normal answer; only a stop in between
            // gives the 503.
            if (!waitStall(fault.stallMs)) return Answer::text(503, "text/plain", "stopping", faultText + ", cut short");
            break;
        case ServerFault::Kind::Refuse: {
            Answer drop;
            drop.kind = Answer::Kind::Drop;
            drop.outcome = faultText;
            return drop;
        }
        // This and the other faults that return here skip answerNormally(), so a publish or delete
        // under them changes nothing on the share board.
        case ServerFault::Kind::Status:
            return Answer::text(fault.status, "text/plain", "status " + std::to_string(fault.status), faultText);
        case ServerFault::Kind::EmptyBody: return Answer::json(std::string(), 200, faultText);
        case ServerFault::Kind::NotJson:
            return Answer::text(200, "text/html", "<html><body><h1>Service unavailable</h1></body></html>",
                                faultText);
        case ServerFault::Kind::BadSignature: return Answer::json(errorBody(kErrorBadSignature), 200, faultText);
        // These need the normal answer first and are attached to it below.
        case ServerFault::Kind::Throttle:
        case ServerFault::Kind::Truncate:
        case ServerFault::Kind::Corrupt: break;
    }

    Answer normal = answerNormally(req, record, folded);
    if (fault.kind == ServerFault::Kind::Stall) normal.outcome += " (after " + fault.describe() + ")";
    if (fault.kind == ServerFault::Kind::Truncate) normal.truncateAt = fault.bytes;
    if (fault.kind == ServerFault::Kind::Corrupt) normal.corruptAt = fault.bytes;
    if (fault.kind == ServerFault::Kind::Truncate || fault.kind == ServerFault::Kind::Corrupt) {
        normal.outcome += " (" + faultText + ")";
    }
    // Pacing is carried out in applyShaped(), which needs the rate from the fault.
    if (fault.shapesBody()) {
        normal.shape = fault;
        normal.outcome += " (" + fault.describe() + ")";
    }
    return normal;
}

AppServer::Answer AppServer::answerNormally(const httplib::Request& req, const RecordedRequest& record,
                                            const std::optional<std::string>& folded) {
    const bool post = req.method == "POST";
    // Comes before the size check, because a publish may be larger than a form; the share board
    // gets the body whole.
    if (!shareAction(folded).empty()) return answerShare(req, record);
    if (post && req.body.size() > kMaxFormBody) return Answer::text(413, "text/plain", "too large", "too large");
    if (post && folded && *folded == "/") return answerApi(record);
    if (!folded) return Answer::text(404, "text/plain", "not found", "refused path");
    if (post && !req.body.empty()) {
        // A download asked for with the signed form: the form must be good.
        if (record.field("con").empty() || record.field("act").empty() || record.field("time").empty() ||
            record.field("auth_code").empty()) {
            return Answer::json(errorBody(kErrorBadRequest), 200, "bad request");
        }
        if (record.signature != RecordedRequest::Signature::Good) {
            return Answer::json(errorBody(kErrorBadSignature), 200, "bad signature");
        }
    }
    // A GET, or a POST with an empty body, reaches this without a signed form.
    return answerFile(*folded);
}

// The form and its signature are checked first, so even a reply set in code needs a good
// signature. Then the first match wins: set reply, package download, stored reply, account book,
// empty success for a known action, and last the unknown-action error.
AppServer::Answer AppServer::answerApi(const RecordedRequest& record) {
    const std::string con = record.field("con");
    const std::string act = record.field("act");
    if (con.empty() || act.empty() || record.field("time").empty() || record.field("auth_code").empty()) {
        return Answer::json(errorBody(kErrorBadRequest), 200, "bad request");
    }
    if (record.signature != RecordedRequest::Signature::Good) {
        return Answer::json(errorBody(kErrorBadSignature), 200, "bad signature");
    }
    {
        // The lock ends with this block, so the reads from the data folder below do not hold up
        // other requests.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = replies_.find(routeKey(con, act));
        if (it != replies_.end()) {
            return Answer::json(withBase(it->second.body, baseUrl()), it->second.status, "reply (set)");
        }
    }
    if (con == "CourseDownload" && act == "downloads") {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::string& id = record.field("id");
            // At most nine digits keep std::stoi in range: 999999999 fits a 32-bit int, while
            // 9999999999 would throw. Other ids skip the set packages and go to the data folder.
            const bool digits = !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos;
            const auto it = digits ? packages_.find(std::stoi(id)) : packages_.end();
            if (it != packages_.end()) return sendBytes(it->second, id + ".zip", "package (set)");
        }
        const auto package = data_.package(record.field("id"));
        if (!package) return Answer::text(404, "text/plain", "not found", "no package");
        return sendFile(*package);
    }
    // Looked up before the login, so a stored login reply overrides the account book.
    if (auto stored = data_.reply(con, act)) return Answer::json(withBase(std::move(*stored), baseUrl()), 200, "reply");
    if (con == "LoginZan" && act == "user_login") {
        if (auto login = answerLogin(record)) return std::move(*login);
    }
    if (isKnownAction(con, act)) return Answer::json("{\"error\":0,\"info\":null}", 200, "reply (empty)");
    return Answer::json(errorBody(kErrorUnknownAction), 200, "unknown action");
}

// Called only for a path that names a share action, so the last branch means a known action with
// the wrong method, such as a GET on "publish".
AppServer::Answer AppServer::answerShare(const httplib::Request& req, const RecordedRequest& record) {
    const std::string act = shareAction(DataFolder::foldPath(req.path));
    const bool post = req.method == "POST";
    ShareBoard::Outcome outcome;
    if (act == "publish" && post) {
        outcome = shareBoard_.publish(req.body);
    } else if (act == "list" && !post) {
        outcome = shareBoard_.list();
    } else if (act == "delete" && post) {
        outcome = shareBoard_.remove(record.field("id"));
    } else {
        return Answer::text(405, "text/plain", "method not allowed", "wrong method");
    }
    return Answer::json(std::move(outcome.body), outcome.status, std::move(outcome.note));
}

// Expects a folded path, the form in which setFile() stores its keys.
AppServer::Answer AppServer::answerFile(const std::string& urlPath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = files_.find(urlPath);
        // The bytes are copied into the Answer under the lock, so a later setFile() or
        // clearOverrides() does not affect a reply being sent.
        if (it != files_.end()) return sendBytes(it->second, urlPath, "file (set)");
    }
    const auto path = data_.file(urlPath);
    if (!path) return Answer::text(404, "text/plain", "not found", "not found");
    return sendFile(*path);
}

// Keeps only the path; the file is opened and measured when the reply is sent.
AppServer::Answer AppServer::sendFile(const fs::path& path) {
    Answer a;
    a.kind = Answer::Kind::File;
    a.file = path;
    a.contentType = mimeFor(path);
    a.outcome = "file";
    return a;
}

// The name serves only to choose the content type, which is why a package passes its id with
// ".zip".
AppServer::Answer AppServer::sendBytes(const std::string& bytes, const std::string& name, std::string outcome) {
    return Answer::text(200, mimeFor(fs::path(name)), bytes, std::move(outcome));
}

// Paced replies go to applyShaped(), and undamaged bodies are handed over whole. Files and damaged
// bodies go through a provider, which can cut or change bytes while the promised length stays the
// full size.
void AppServer::apply(Answer reply, httplib::Response& res) {
    if (reply.shape.shapesBody()) {
        applyShaped(std::move(reply), res);
        return;
    }
    res.status = reply.status;
    const bool damaged = reply.truncateAt >= 0 || reply.corruptAt >= 0;
    if (reply.kind != Answer::Kind::File && !damaged) {
        res.set_content(reply.body, reply.contentType.c_str());
        return;
    }
    // The bytes to send: a file's, read in pieces so a large image never sits in memory whole, or
    // the body's.
    std::shared_ptr<std::ifstream> in;
    // Held by shared pointers, since httplib calls the provider after this function has returned.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    size_t size = body->size();
    if (reply.kind == Answer::Kind::File) {
        std::error_code ec;
        const auto fileSize = fs::file_size(reply.file, ec);
        in = std::make_shared<std::ifstream>(reply.file, std::ios::binary);
        if (ec || !*in) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        size = static_cast<size_t>(fileSize);
    }
    // With empty bodies settled here, a read of 0 bytes in the provider can only mean that the
    // source ended early.
    if (size == 0) {
        res.set_content(std::string(), reply.contentType.c_str());
        return;
    }
    const long long truncateAt = reply.truncateAt;
    const long long corruptAt = reply.corruptAt;
    // Called again for each piece, with the offset reached so far and the length still to send;
    // returning false breaks off the reply.
    res.set_content_provider(size, reply.contentType, [in, body, truncateAt, corruptAt](size_t offset, size_t length,
                                                                                           httplib::DataSink& sink) {
        char buffer[64 * 1024];
        size_t want = length < sizeof buffer ? length : sizeof buffer;
        // A truncated reply ends where it was cut: the connection closes with the length promised.
        if (truncateAt >= 0) {
            // With a cut at 100000 in a longer file, the first piece is up to 65536 bytes, the
            // second at most 34464, and the next call ends the reply.
            if (static_cast<long long>(offset) >= truncateAt) return false;
            want = std::min<size_t>(want, static_cast<size_t>(truncateAt - static_cast<long long>(offset)));
        }
        size_t got = 0;
        if (in) {
            // A short read leaves the fail bit set, and seekg() would then do nothing.
            in->clear();
            in->seekg(static_cast<std::streamoff>(offset));
            in->read(buffer, static_cast<std::streamsize>(want));
            got = in->gcount() > 0 ? static_cast<size_t>(in->gcount()) : 0;
        } else if (offset < body->size()) {
            got = std::min(want, body->size() - offset);
            std::memcpy(buffer, body->data() + offset, got);
        }
        if (got == 0) return false;
        // The offset counts over the whole body, so only one piece is hit: byte 70000 lies at
        // index 4464 of a piece starting at 65536. Inverting all eight bits means the byte always
        // differs. An offset past the end changes nothing.
        if (corruptAt >= static_cast<long long>(offset) && corruptAt < static_cast<long long>(offset + got)) {
            buffer[corruptAt - static_cast<long long>(offset)] ^= static_cast<char>(0xFF);
        }
        return sink.write(buffer, got);
    });
}

// Sends the body at a steady rate of shape.bytes per second. Unlike apply(), it reads a file into
// memory whole.
void AppServer::applyShaped(Answer reply, httplib::Response& res) {
    res.status = reply.status;
    // The body, from memory or from its file.
    auto body = std::make_shared<std::string>();
    if (reply.kind == Answer::Kind::File) {
        std::ifstream in(reply.file, std::ios::binary);
        if (!in) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        body->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        *body = std::move(reply.body);
    }
    if (body->empty()) {
        res.set_content(std::string(), reply.contentType.c_str());
        return;
    }
    const ServerFault shape = reply.shape;
    // One start time for the whole body: each piece is due by its offset from here, so small
    // delays do not add up.
    const auto started = std::chrono::steady_clock::now();
    res.set_content_provider(
        body->size(), reply.contentType, [this, body, shape, started](size_t offset, size_t length, httplib::DataSink& sink) {
            // At 1000 bytes a second a piece is 50 bytes, and the one at offset 500 is due after
            // half a second. Below 20 a second the division gives 0, so at least one byte is sent;
            // fast rates are capped at 16 KiB a piece.
            size_t want = std::min<size_t>(length, 16 * 1024);
            // A twentieth of a second's worth at a time, each piece sent when it is due.
            want = std::min<size_t>(want, std::max<size_t>(1, static_cast<size_t>(shape.bytes / 20)));
            const auto due = started + std::chrono::microseconds(static_cast<long long>(
                                           static_cast<double>(offset) * 1e6 / static_cast<double>(shape.bytes)));
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
            // Waits through waitStall() rather than sleeping, so stop() breaks off a slow body at
            // once. A piece already due is sent without waiting.
            if (wait.count() > 0 && !waitStall(static_cast<int>(wait.count()))) return false;
            return sink.write(body->data() + offset, want);
        });
}

}  // namespace sim
