/*
 * Reads one member of a JSON object and turns it into plain C++ data. The getters all find their
 * value through member(), check its kind and return a default on a mismatch. decimalText and
 * fractionText then hand the string's bytes and length to the two parsers, which work by length
 * and need no terminating NUL. parseFraction ends in StoreField::narrow, so reply numbers and
 * stored numbers become floats by the same rule.
 */
#include "net/ReplyField.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "net/StoreField.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const rapidjson::Value* ReplyField::member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string ReplyField::text(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = member(object, name);
    if (!v || !v->IsString()) return std::string();
    return std::string(v->GetString(), v->GetStringLength());
}

int ReplyField::decimalText(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = member(object, name);
    if (!v || !v->IsString()) return 0;
    return parseDecimal(v->GetString(), v->GetStringLength());
}

float ReplyField::fractionText(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = member(object, name);
    if (!v || !v->IsString()) return 0.0f;
    return parseFraction(v->GetString(), v->GetStringLength());
}

int ReplyField::integer(const rapidjson::Value& object, const char* name, bool* found) {
    const rapidjson::Value* v = member(object, name);
    const bool ok = v && v->IsInt();
    if (found) *found = ok;
    return ok ? v->GetInt() : 0;
}

int ReplyField::parseDecimal(const char* text, size_t size) {
    size_t i = 0;
    while (i < size && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < size && isDigit(text[i]); ++i) {
        // Once past 2147483648 the value stops growing, so a long run of digits cannot overflow;
        // the loop still consumes the rest. "99999999999" stops at 9999999999 and is clamped to
        // INT_MAX below, while "-2147483648" keeps its exact value.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float ReplyField::parseFraction(const char* text, size_t size) {
    size_t i = 0;
    while (i < size && isBlank(text[i])) ++i;
    const size_t start = i;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    while (i < size && isDigit(text[i])) ++i;
    size_t digits = i - intStart;
    if (i < size && text[i] == '.') {
        size_t j = i + 1;
        while (j < size && isDigit(text[j])) ++j;
        digits += j - i - 1;
        // Digits on either side of the point are enough: "5." and ".5" both pass, a lone "." does
        // not.
        if (digits > 0) i = j;
    }
    if (digits == 0) return 0.0f;
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < size && isDigit(text[j])) ++j;
        // An exponent counts only if it has digits, so "2e+" is read as "2".
        if (j > expStart) i = j;
    }
    // The scan above admits only a plain decimal number, so strtod cannot take "inf", "nan" or hex
    // here; out of range it gives an infinity or zero with the number's sign.
    const std::string number(text + start, i - start);
    // strtod needs a terminated string, which the copy provides and a pointer with a length does
    // not.
    const double value = std::strtod(number.c_str(), nullptr);
    return StoreField::narrow(value);
}
