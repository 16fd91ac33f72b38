/*
 * Keeps published shares in memory and answers publish, list and remove requests with a status, a
 * JSON body and a note for the record. publish() checks size, JSON, fields and picture in that
 * order, and stores nothing unless all pass. One mutex guards the list and the id counter. list()
 * works on a copy from shares(), while remove() searches and erases under a single lock.
 */
#include "sim/server/ShareBoard.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstring>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"

namespace sim {

namespace {

// Eight signature bytes and the closing NUL of the literal, so comparisons must pass 8 and not the
// array's size.
const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The HTTP status doubles as the error value in the body.
std::string errorBody(int code) { return "{\"error\":" + std::to_string(code) + ",\"info\":null}"; }

ShareBoard::Outcome refused(int status, std::string note) { return {status, errorBody(status), std::move(note)}; }

// Copying by length keeps any NUL inside the string. On a missing key or another type the output
// is left as it was.
bool text(const rapidjson::Value& object, const char* key, std::string& out) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Fractions and numbers outside the int range count as a wrong type, just like strings.
bool whole(const rapidjson::Value& object, const char* key, int& out) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt()) return false;
    out = it->value.GetInt();
    return true;
}

}  // namespace

ShareBoard::Outcome ShareBoard::publish(const std::string& body) {
    // Tested before parsing, so an oversized body costs no parse or decode.
    if (body.size() > kMaxBody) return refused(413, "share too large (" + std::to_string(body.size()) + " bytes)");
    rapidjson::Document doc;
    doc.Parse(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return refused(400, "share not a JSON object");
    Share share;
    std::string encoded;
    if (!text(doc, "title", share.title) || !text(doc, "text", share.text) || !text(doc, "link", share.link) ||
        !whole(doc, "kind", share.kind) || !whole(doc, "target", share.target) ||
        !text(doc, "picture_name", share.pictureName) || !text(doc, "picture", encoded)) {
        return refused(400, "share fields missing");
    }
    // The length test comes first so that the comparison never reads past a short picture. Just
    // the signature is checked; the rest of the PNG is not decoded.
    if (!engine::Base64::decode(encoded, share.picture) || share.picture.size() < 8 ||
        std::memcmp(share.picture.data(), kPngSignature, 8) != 0) {
        return refused(400, "share picture not a PNG");
    }
    // The lock is taken after parsing and decoding, so a large share does not hold up other
    // callers. A refused share uses up no id.
    std::lock_guard<std::mutex> lock(mutex_);
    share.id = nextId_++;
    // The id is needed for the answer after the share has been moved into the list.
    const int id = share.id;
    shares_.push_back(std::move(share));
    return {200, "{\"error\":0,\"info\":{\"id\":" + std::to_string(id) + "}}", "share " + std::to_string(id)};
}

ShareBoard::Outcome ShareBoard::list() const {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    // shares() takes the mutex itself, so locking it here as well would deadlock.
    const std::vector<Share> all = shares();
    w.StartObject();
    w.Key("error");
    w.Int(0);
    w.Key("info");
    w.StartArray();
    for (const Share& s : all) {
        w.StartObject();
        w.Key("id");
        w.Int(s.id);
        w.Key("target");
        w.Int(s.target);
        w.Key("kind");
        w.Int(s.kind);
        // The pairs hold pointers, so the strings are not copied again before they are written.
        for (const auto& field : {std::make_pair("title", &s.title), std::make_pair("text", &s.text),
                                  std::make_pair("link", &s.link), std::make_pair("picture_name", &s.pictureName)}) {
            w.Key(field.first);
            w.String(field.second->data(), static_cast<rapidjson::SizeType>(field.second->size()));
        }
        w.Key("picture_bytes");
        w.Uint64(s.picture.size());
        w.Key("picture_md5");
        w.String(engine::Md5::hexOf(s.picture).c_str());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return {200, out.GetString(), std::to_string(all.size()) + " shares"};
}

ShareBoard::Outcome ShareBoard::remove(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Deleting everything succeeds on an empty board too, with a count of 0, whereas a single
    // unknown id gets 404.
    if (id == "all") {
        const size_t count = shares_.size();
        shares_.clear();
        return {200, "{\"error\":0,\"info\":{\"deleted\":" + std::to_string(count) + "}}",
                "deleted " + std::to_string(count)};
    }
    // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
    // throw. Leading zeros are accepted: "007" means share 7.
    if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) {
        return refused(400, "share id malformed");
    }
    const int wanted = std::stoi(id);
    const auto it = std::find_if(shares_.begin(), shares_.end(), [wanted](const Share& s) { return s.id == wanted; });
    if (it == shares_.end()) return refused(404, "no share " + id);
    shares_.erase(it);
    return {200, "{\"error\":0,\"info\":{\"deleted\":1}}", "deleted share " + id};
}

std::vector<ShareBoard::Share> ShareBoard::shares() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shares_;
}

void ShareBoard::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    shares_.clear();
}

}  // namespace sim
