#pragma once

#include <map>
#include <optional>
#include <string>

namespace sim {

// The server's accounts: user id to uuid, as the login answers them. Read from the data folder's
// "accounts.json" (one JSON object, user ids as keys and uuids as string values; anything else in
// it is skipped) and changed in code. Not thread-safe: the server guards it.
class AccountBook {
public:
    // Replaces the book with the accounts of the JSON text; false (the book left empty) when the
    // text is not an object.
    bool read(const std::string& json);
    void set(const std::string& userId, const std::string& uuid);
    void remove(const std::string& userId);
    std::optional<std::string> uuidOf(const std::string& userId) const;
    // Once read from a file or set in code, the login answers by the book; before, it does not.
    bool inUse() const { return inUse_; }

    // The login's answer for a known account, {"error":0,"info":{"uuid":...}}, and for any other.
    static std::string knownReply(const std::string& uuid);
    static constexpr const char* kUnknownReply = "{\"error\":2001,\"info\":null}";

private:
    std::map<std::string, std::string> accounts_;
    bool inUse_ = false;
};

}  // namespace sim
