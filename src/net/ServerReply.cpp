/*
 * Parses a reply body once in the constructor and settles its kind there. The checks run in a
 * fixed order: empty body, unusable root, error code, then "info", so a refused reply is reported
 * as such even if it carries "info".
 */
#include "net/ServerReply.h"

#include <climits>
#include <cmath>

#include "core/CheckedJson.h"

namespace {

// Far deeper than any reply the readers take apart.
constexpr int kMaxDepth = 64;

const rapidjson::Value& nullValue() {
    static const rapidjson::Value value;
    return value;
}

}  // namespace

ServerReply::ServerReply(const std::string& body) {
    if (body.empty()) {
        kind_ = Kind::Empty;
        return;
    }
    if (!CheckedJson::parse(body, kMaxDepth, document_) || !document_.IsObject()) {
        kind_ = Kind::NoInfo;
        return;
    }
    bool present = false;
    const int code = errorOf(document_, &present);
    // An "error" of 0 means success and falls through to the "info" lookup.
    if (present && code != 0) {
        kind_ = Kind::Refused;
        error_ = code;
        return;
    }
    auto it = document_.FindMember("info");
    if (it == document_.MemberEnd()) {
        kind_ = Kind::NoInfo;
        return;
    }
    kind_ = Kind::Info;
    // Points into document_, which is why the class cannot be copied.
    info_ = &it->value;
}

const rapidjson::Value& ServerReply::info() const { return info_ ? *info_ : nullValue(); }

int ServerReply::errorOf(const rapidjson::Value& root, bool* present) {
    *present = false;
    if (!root.IsObject()) return 0;
    auto it = root.FindMember("error");
    if (it == root.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    if (v.IsInt()) {
        *present = true;
        return v.GetInt();
    }
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        // The range is tested before the cast, which would be undefined outside it. 2.0 counts as
        // code 2; 2.5 counts as no error.
        if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) {
            *present = true;
            return static_cast<int>(d);
        }
    }
    return 0;
}
