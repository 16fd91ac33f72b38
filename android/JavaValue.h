#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace android {

// A value crossing to or from a Java static method in C++ form: what the registered methods
// receive and return, what the call record keeps, and what JniHelper's one-shot calls take.
class JavaValue {
public:
    enum class Type { Void, Null, Boolean, Int, Float, String, Bytes };

    JavaValue() = default;
    JavaValue(bool b) : type_(Type::Boolean), boolean_(b ? 1 : 0) {}
    JavaValue(int32_t i) : type_(Type::Int), integer_(i) {}
    JavaValue(float f) : type_(Type::Float), real_(f) {}
    JavaValue(std::string s) : type_(Type::String), text_(std::move(s)) {}
    JavaValue(const char* s) : type_(s ? Type::String : Type::Null), text_(s ? s : "") {}
    JavaValue(std::vector<uint8_t> bytes) : type_(Type::Bytes), bytes_(std::move(bytes)) {}

    static JavaValue null();
    // A Java boolean with any byte value; only 1 counts as true on the native side.
    static JavaValue rawBoolean(uint8_t value);

    Type type() const { return type_; }
    bool isVoid() const { return type_ == Type::Void; }
    bool isNull() const { return type_ == Type::Null; }

    // Each getter answers the type's zero value for a value of another type.
    uint8_t rawBoolean() const { return type_ == Type::Boolean ? boolean_ : 0; }
    bool asBool() const { return rawBoolean() == 1; }
    int32_t asInt() const { return type_ == Type::Int ? integer_ : 0; }
    float asFloat() const { return type_ == Type::Float ? real_ : 0.0f; }
    const std::string& asString() const;
    const std::vector<uint8_t>& asBytes() const;

    bool operator==(const JavaValue& other) const;
    bool operator!=(const JavaValue& other) const { return !(*this == other); }

    // Short text for logs and test messages.
    std::string describe() const;

private:
    Type type_ = Type::Void;
    uint8_t boolean_ = 0;
    int32_t integer_ = 0;
    float real_ = 0;
    std::string text_;
    std::vector<uint8_t> bytes_;
};

}  // namespace android
