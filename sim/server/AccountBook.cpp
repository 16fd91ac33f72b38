/*
 * Maps user ids to uuids in memory, filled from JSON text or by single changes, and writes the
 * login reply for a known one. Each change also marks the book as in use, which is never undone.
 */
#include "sim/server/AccountBook.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace sim {

bool AccountBook::read(const std::string& json) {
    accounts_.clear();
    // Set before parsing, so after a broken text the login still goes by the book and finds no
    // account.
    inUse_ = true;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    for (const auto& member : doc.GetObject()) {
        if (!member.value.IsString()) continue;
        accounts_[std::string(member.name.GetString(), member.name.GetStringLength())] =
            std::string(member.value.GetString(), member.value.GetStringLength());
    }
    return true;
}

void AccountBook::set(const std::string& userId, const std::string& uuid) {
    inUse_ = true;
    accounts_[userId] = uuid;
}

void AccountBook::remove(const std::string& userId) {
    inUse_ = true;
    accounts_.erase(userId);
}

std::optional<std::string> AccountBook::uuidOf(const std::string& userId) const {
    const auto it = accounts_.find(userId);
    if (it == accounts_.end()) return std::nullopt;
    return it->second;
}

// The writer escapes the uuid, so a quote or backslash in it cannot break the JSON.
std::string AccountBook::knownReply(const std::string& uuid) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key("error");
    writer.Int(0);
    writer.Key("info");
    writer.StartObject();
    writer.Key("uuid");
    writer.String(uuid.c_str(), static_cast<rapidjson::SizeType>(uuid.size()));
    writer.EndObject();
    writer.EndObject();
    return text.GetString();
}

}  // namespace sim
