#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

// Maps are hash maps: key order carries no meaning, and writers that need a stable text
// (the plist writer) sort the keys themselves.
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A variant value as read from and written to plists and the settings store.
//
// Conversions never fail: a value of another kind converts as follows.
// - asInt/asUnsignedInt: numbers truncate toward zero and saturate at the type's range (NaN gives 0);
//   bool gives 0/1; a string gives its leading decimal integer ("12" and " 12abc" give 12, "abc" 0,
//   "12.7" 12); containers and none give 0.
// - asFloat/asDouble: a string gives its leading decimal number ("1.5x" gives 1.5, "" gives 0).
// - asBool: numbers are true when not zero; a string is false when it is "", "0" or "false"
//   (any letter case), true otherwise; containers and none give false.
// - asString: integers in decimal; float and double in the shortest text that reads back to the
//   same value, so without trailing zeros (1.5f gives "1.5", 3.0 gives "3", 1e21 gives "1e+21");
//   bool gives "true"/"false"; containers and none give "".
// - asValueVector/asValueMap/asIntKeyMap: a value of another kind gives an empty container.
// Equality is strict on the kind: Value(1) != Value(1.0); containers compare deeply.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, UNSIGNED, FLOAT, DOUBLE, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(ValueMapIntKey v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }
    bool isNumber() const;

    bool asBool() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void clear();

private:
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type type_ = Type::NONE;
    union {
        bool b;
        int i;
        unsigned int u;
        float f;
        double d;
    } number_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueMapIntKey> intKeyMap_;
};

}  // namespace engine
