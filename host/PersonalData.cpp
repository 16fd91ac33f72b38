/*
 * Masks the stored personal values in a text, reading the store afresh on each call and making one
 * pass per key over the result of the passes before.
 */
#include "host/PersonalData.h"

#include <cctype>

#include "engine/platform/UserDefault.h"

namespace host {

namespace {

constexpr const char* kKeys[] = {"uid", "uuid", "uname", "upic"};
constexpr size_t kShortest = 3;

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

bool PersonalData::isKey(const std::string& key) {
    for (const char* name : kKeys) {
        if (key == name) return true;
    }
    return false;
}

std::string PersonalData::mask(const std::string& text) {
    std::string out = text;
    auto* store = engine::UserDefault::getInstance();
    for (const char* key : kKeys) {
        const std::string value = store->getStringForKey(key);
        // Also keeps out an empty value, which find() would match at every position.
        if (value.size() < kShortest) continue;
        for (size_t at = out.find(value); at != std::string::npos; at = out.find(value, at)) {
            const size_t end = at + value.size();
            // With the value "123", "id 1234 123.png" becomes "id 1234 ***.png".
            const bool alone = (at == 0 || !isWordChar(out[at - 1])) && (end == out.size() || !isWordChar(out[end]));
            if (!alone) {
                ++at;
                continue;
            }
            out.replace(at, value.size(), kMask);
            // Going on after the mask keeps a value of "***" from being found in it forever.
            at += std::char_traits<char>::length(kMask);
        }
    }
    return out;
}

}  // namespace host
