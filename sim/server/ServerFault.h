#pragma once

#include <string>

namespace sim {

// How the app server misbehaves for a request, set per action, per file or for all requests.
struct ServerFault {
    enum class Kind {
        None,          // answer normally
        Refuse,        // drop the connection without a byte of reply
        Stall,         // hold the reply for stallMs, then answer normally
        Status,        // answer with `status` and a short text body
        EmptyBody,     // 200 with an empty body
        NotJson,       // 200 with an HTML page
        BadSignature,  // the wrong-signature error reply, whatever the request carried
        Throttle,      // the normal reply, its body sent at `bytes` bytes a second
        Truncate,      // the normal reply's full length promised, the connection closed after `bytes`
        Corrupt,       // the normal reply with the byte at `bytes` flipped
    };

    // Longest stall a fault may ask for; stop() cuts any stall short.
    static constexpr int kMaxStallMs = 120000;

    Kind kind = Kind::None;
    int status = 500;
    int stallMs = 0;
    long long bytes = 0;  // Throttle: bytes a second; Truncate: bytes sent; Corrupt: the offset flipped

    static ServerFault none() { return {}; }
    static ServerFault refuse() { return {Kind::Refuse, 500, 0}; }
    static ServerFault stall(int ms) { return {Kind::Stall, 500, ms < 0 ? 0 : (ms > kMaxStallMs ? kMaxStallMs : ms)}; }
    static ServerFault withStatus(int code) { return {Kind::Status, code, 0}; }
    static ServerFault emptyBody() { return {Kind::EmptyBody, 500, 0}; }
    static ServerFault notJson() { return {Kind::NotJson, 500, 0}; }
    static ServerFault badSignature() { return {Kind::BadSignature, 500, 0}; }
    // At least one byte a second.
    static ServerFault throttle(long long bytesPerSecond) {
        return {Kind::Throttle, 500, 0, bytesPerSecond < 1 ? 1 : bytesPerSecond};
    }
    static ServerFault truncate(long long bytes) { return {Kind::Truncate, 500, 0, bytes < 0 ? 0 : bytes}; }
    static ServerFault corrupt(long long offset) { return {Kind::Corrupt, 500, 0, offset < 0 ? 0 : offset}; }
    // Faults that pace how the body goes out rather than change what it is.
    bool shapesBody() const { return kind == Kind::Throttle; }

    // "refuse", "stall 500ms", "status 404", ... for the request dump.
    std::string describe() const;
};

}  // namespace sim
