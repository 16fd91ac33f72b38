/*
 * Implements the parts of a tagged value that need more than one line. The type tag says which
 * field holds the value, so the getters, the comparison and the text form look at it before
 * touching a field.
 */
#include "android/JavaValue.h"

#include <cstdio>

namespace android {

JavaValue JavaValue::null() {
    JavaValue v;
    v.type_ = Type::Null;
    return v;
}

JavaValue JavaValue::rawBoolean(uint8_t value) {
    JavaValue v;
    v.type_ = Type::Boolean;
    v.boolean_ = value;
    return v;
}

const std::string& JavaValue::asString() const {
    // The getter returns a reference, so the empty answer has to outlive the call.
    static const std::string empty;
    return type_ == Type::String ? text_ : empty;
}

const std::vector<uint8_t>& JavaValue::asBytes() const {
    static const std::vector<uint8_t> empty;
    return type_ == Type::Bytes ? bytes_ : empty;
}

bool JavaValue::operator==(const JavaValue& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Void:
        case Type::Null: return true;
        // Compares the raw bytes, so rawBoolean(2) differs from false even though asBool gives
        // false for both.
        case Type::Boolean: return boolean_ == other.boolean_;
        case Type::Int: return integer_ == other.integer_;
        // Plain float comparison: NaN is not equal even to itself.
        case Type::Float: return real_ == other.real_;
        case Type::String: return text_ == other.text_;
        case Type::Bytes: return bytes_ == other.bytes_;
    }
    return false;
}

std::string JavaValue::describe() const {
    char buf[32];
    switch (type_) {
        case Type::Void: return "void";
        case Type::Null: return "null";
        case Type::Boolean: std::snprintf(buf, sizeof buf, "Z:%u", boolean_); return buf;
        case Type::Int: std::snprintf(buf, sizeof buf, "I:%d", integer_); return buf;
        case Type::Float: std::snprintf(buf, sizeof buf, "F:%g", static_cast<double>(real_)); return buf;
        case Type::String: return "\"" + text_ + "\"";
        case Type::Bytes: {
            std::string out = "[";
            for (size_t i = 0; i < bytes_.size(); ++i) {
                // The space goes before each byte but the first, so the bytes 1 and 255 give "[01
                // ff]".
                std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", bytes_[i]);
                out += buf;
            }
            return out + "]";
        }
    }
    return "?";
}

}  // namespace android
