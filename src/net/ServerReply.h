#pragma once

#include <string>

#include <rapidjson/document.h>

// A status-200 reply body of the app server, sorted into what the client does with it.
// A body that does not parse as JSON, nests deeper than any reply does, or whose root is not an
// object counts as an object with no members. Parsing is iterative, so no nesting depth can
// exhaust the stack.
class ServerReply {
public:
    enum class Kind {
        Empty,    // no bytes at all
        Refused,  // "error" is present and not 0
        NoInfo,   // no error and no "info" member
        Info,     // no error and an "info" member (possibly null)
    };

    explicit ServerReply(const std::string& body);
    ServerReply(const ServerReply&) = delete;
    ServerReply& operator=(const ServerReply&) = delete;

    Kind kind() const { return kind_; }
    // The server's error code when refused, else 0.
    int error() const { return error_; }
    // The "info" member for Kind::Info, else a null value.
    const rapidjson::Value& info() const;

    // The root's "error" as a code: a JSON integer, or a number with an integral value, within the
    // int range; anything else counts as no error member. `present` tells whether one was found.
    static int errorOf(const rapidjson::Value& root, bool* present);

private:
    rapidjson::Document document_;
    Kind kind_ = Kind::NoInfo;
    int error_ = 0;
    const rapidjson::Value* info_ = nullptr;
};
