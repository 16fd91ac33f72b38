#pragma once

#include <string>

#include <rapidjson/document.h>

// Type-checked reads of one member of a JSON object from a server reply. The first member of the
// name counts; a missing member, a member of another kind or a value that is not an object reads
// as the default (0, 0.0f, "" or false).
class ReplyField {
public:
    // A JSON string, its bytes as they are (NUL bytes included).
    static std::string text(const rapidjson::Value& object, const char* name);
    // A JSON string read as a decimal integer: leading blanks and one sign, digits up to the first
    // other character; no digits gives 0, and a value beyond the int range saturates.
    static int decimalText(const rapidjson::Value& object, const char* name);
    // A JSON string read as a decimal number (sign, digits, fraction, exponent), narrowed to float.
    static float fractionText(const rapidjson::Value& object, const char* name);
    // A JSON integer within the int range; `found` tells whether there was one.
    static int integer(const rapidjson::Value& object, const char* name, bool* found = nullptr);
    // The member itself, or null when missing or when `object` is not an object.
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* name);

    // The number rules above on a plain text.
    static int parseDecimal(const char* text, size_t size);
    static float parseFraction(const char* text, size_t size);
};
