/*
 * Decides whether a text may become a new table entry. A walk over the UTF-8 bytes checks the
 * characters, and only a name that passes it is compared with the table.
 */
#include "programming/workspace/VariableNameRule.h"

namespace {

constexpr char32_t kFirstIdeograph = 0x4E00;
constexpr char32_t kLastIdeograph = 0x9FA5;

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

bool VariableNameRule::isValid(const std::string& name) {
    if (name.empty() || name.size() > kMaxBytes) return false;
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            if (!isAsciiAlnum(lead)) return false;
            ++i;
            continue;
        }
        // Every allowed ideograph takes three bytes, so any other length is refused outright.
        if ((lead & 0xF0) != 0xE0 || i + 2 >= name.size()) return false;
        const auto second = static_cast<unsigned char>(name[i + 1]);
        const auto third = static_cast<unsigned char>(name[i + 2]);
        if (!isContinuation(second) || !isContinuation(third)) return false;
        // The lead byte gives the top four bits and the other two give six each: E4 B8 80 gives
        // 0x4000 + 0xE00 + 0 = 0x4E00, the first ideograph allowed.
        const char32_t point = (static_cast<char32_t>(lead & 0x0F) << 12) | (static_cast<char32_t>(second & 0x3F) << 6) |
                               static_cast<char32_t>(third & 0x3F);
        // The range also refuses overlong three-byte forms (below 0x800) and surrogates (from
        // 0xD800).
        if (point < kFirstIdeograph || point > kLastIdeograph) return false;
        i += 3;
    }
    return true;
}

bool VariableNameRule::accepts(const std::string& name, int32_t type, const std::vector<VariableData>& table) {
    if (!isValid(name)) return false;
    for (const VariableData& entry : table) {
        // Both must match, so the same name under another type does not block it.
        if (entry.variableType == type && entry.variableName == name) return false;
    }
    return true;
}
