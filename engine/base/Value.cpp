/*
 * Holds one value of a type chosen at run time and converts it on request. The type tag decides
 * which member counts: the number storage, the string or one of three heap containers.
 * Constructors, copyFrom() and moveFrom() keep tag and container in step, and operator== relies on
 * that when it dereferences. In conversions text is read by its leading number, integer results
 * are clamped to their range, and a type without a conversion gives zero, false or something
 * empty.
 */
#include "engine/base/Value.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// These are returned by reference when a value holds no container of the requested kind, so the
// accessors need no null result.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Leading part of a text, after blanks and an optional '+', the way atoi/atof read it.
const char* skipLead(const std::string& s, const char** end) {
    const char* p = s.data();
    *end = p + s.size();
    while (p < *end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // from_chars takes no '+', so one is skipped. In "+-5" it stays, which makes the parse fail
    // and the result 0.
    if (p < *end && *p == '+' && p + 1 < *end && p[1] != '-') ++p;
    return p;
}

// "12abc" gives 12, "3.9" gives 3 and "abc" gives 0. On overflow from_chars leaves v untouched, so
// the sign picks the limit.
long long leadingInteger(const std::string& s) {
    const char* end;
    const char* p = skipLead(s, &end);
    long long v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec == std::errc::result_out_of_range) return (p < end && *p == '-') ? LLONG_MIN : LLONG_MAX;
    return r.ec == std::errc() ? v : 0;
}

double leadingNumber(const std::string& s) {
    const char* end;
    const char* p = skipLead(s, &end);
    double v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Either too large or too small in magnitude; the text's exponent sign tells which.
        std::string text(p, r.ptr);
        bool negative = !text.empty() && text[0] == '-';
        size_t e = text.find_first_of("eE");
        bool tiny = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
        // "1e-999" becomes 0, "-1e-999" becomes -0.0, and "1e999" goes on to HUGE_VAL.
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return r.ec == std::errc() ? v : 0;
}

// Casting a double outside T's range is undefined, so the limits are applied first; NaN would pass
// both comparisons by and needs its own test. For int, 2.9 gives 2 and 3e9 gives 2147483647.
template <typename T>
T saturate(double d) {
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

// The comparison is made in long long, before narrowing: -5 becomes 0 as unsigned int, and
// 3000000000 becomes 2147483647 as int.
template <typename T>
T saturate(long long v) {
    if (v < static_cast<long long>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (v > static_cast<long long>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// Without a precision, to_chars writes the shortest text that reads back to the same T. Keeping a
// float as float matters: 0.1f gives "0.1", but widened to double it would show its rounding
// error.
template <typename T>
std::string shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Only `a` is lowered, so `b` must be in lower case. The final length test rejects "falsehood"
// against "false".
bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t n = 0;
    for (; b[n]; ++n) {
        if (n >= a.size() || std::tolower(static_cast<unsigned char>(a[n])) != b[n]) return false;
    }
    return n == a.size();
}

}  // namespace

const Value Value::Null;

Value::Value(bool v) : type_(Type::BOOLEAN) { number_.b = v; }
Value::Value(int v) : type_(Type::INTEGER) { number_.i = v; }
Value::Value(unsigned int v) : type_(Type::UNSIGNED) { number_.u = v; }
Value::Value(float v) : type_(Type::FLOAT) { number_.f = v; }
Value::Value(double v) : type_(Type::DOUBLE) { number_.d = v; }
// A null pointer becomes an empty string. Without this overload a literal would convert to bool
// rather than std::string.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v)
    : type_(Type::INT_KEY_MAP), intKeyMap_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own container.
        Value copy(other);
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // `other` may sit in a container that clear() destroys, so its contents are taken out
        // first.
        Value taken;
        taken.moveFrom(other);
        clear();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() = default;

// Expects an empty target: a container already held here would stay if `other` has none of that
// kind.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    number_ = other.number_;
    string_ = other.string_;
    if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
    if (other.intKeyMap_) intKeyMap_ = std::make_unique<ValueMapIntKey>(*other.intKeyMap_);
}

void Value::moveFrom(Value& other) noexcept {
    type_ = other.type_;
    number_ = other.number_;
    string_ = std::move(other.string_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    intKeyMap_ = std::move(other.intKeyMap_);
    // Without this, `other` would keep its container tag with a null pointer behind it.
    other.clear();
}

void Value::clear() {
    type_ = Type::NONE;
    number_ = {};
    string_.clear();
    vector_.reset();
    map_.reset();
    intKeyMap_.reset();
}

bool Value::isNumber() const {
    return type_ == Type::INTEGER || type_ == Type::UNSIGNED || type_ == Type::FLOAT || type_ == Type::DOUBLE;
}

bool Value::asBool() const {
    switch (type_) {
    case Type::BOOLEAN: return number_.b;
    case Type::INTEGER: return number_.i != 0;
    case Type::UNSIGNED: return number_.u != 0;
    case Type::FLOAT: return number_.f != 0.0f;
    case Type::DOUBLE: return number_.d != 0.0;
    // "0" and "FALSE" are false, but "0.0", "no" and a single blank are true.
    case Type::STRING: return !(string_.empty() || string_ == "0" || equalsIgnoreCase(string_, "false"));
    default: return false;
    }
}

int Value::asInt() const {
    switch (type_) {
    case Type::BOOLEAN: return number_.b ? 1 : 0;
    case Type::INTEGER: return number_.i;
    case Type::UNSIGNED: return saturate<int>(static_cast<long long>(number_.u));
    case Type::FLOAT: return saturate<int>(static_cast<double>(number_.f));
    case Type::DOUBLE: return saturate<int>(number_.d);
    // Text is read as a whole number, so "1e3" gives 1 here while asDouble() gives 1000.
    case Type::STRING: return saturate<int>(leadingInteger(string_));
    default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (type_) {
    case Type::BOOLEAN: return number_.b ? 1u : 0u;
    case Type::INTEGER: return saturate<unsigned int>(static_cast<long long>(number_.i));
    case Type::UNSIGNED: return number_.u;
    case Type::FLOAT: return saturate<unsigned int>(static_cast<double>(number_.f));
    case Type::DOUBLE: return saturate<unsigned int>(number_.d);
    case Type::STRING: return saturate<unsigned int>(leadingInteger(string_));
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
    case Type::BOOLEAN: return number_.b ? 1.0 : 0.0;
    case Type::INTEGER: return number_.i;
    case Type::UNSIGNED: return number_.u;
    case Type::FLOAT: return number_.f;
    case Type::DOUBLE: return number_.d;
    case Type::STRING: return leadingNumber(string_);
    default: return 0.0;
    }
}

float Value::asFloat() const {
    if (type_ == Type::FLOAT) return number_.f;
    // Out-of-range doubles become infinities, as a plain conversion would give, without the UB.
    double d = asDouble();
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return HUGE_VALF;
    if (d < -std::numeric_limits<float>::max()) return -HUGE_VALF;
    return static_cast<float>(d);
}

std::string Value::asString() const {
    switch (type_) {
    case Type::BOOLEAN: return number_.b ? "true" : "false";
    case Type::INTEGER: return std::to_string(number_.i);
    case Type::UNSIGNED: return std::to_string(number_.u);
    case Type::FLOAT: return shortest(number_.f);
    case Type::DOUBLE: return shortest(number_.d);
    case Type::STRING: return string_;
    default: return {};
    }
}

// The reference points into this value and ends when its container is replaced or destroyed.
const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }
const ValueMapIntKey& Value::asIntKeyMap() const { return intKeyMap_ ? *intKeyMap_ : kEmptyIntKeyMap; }

bool Value::operator==(const Value& other) const {
    // Nothing is converted for the comparison: integer 1 differs from unsigned 1 and from double
    // 1.0.
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return number_.b == other.number_.b;
    case Type::INTEGER: return number_.i == other.number_.i;
    case Type::UNSIGNED: return number_.u == other.number_.u;
    // NaN compares unequal, so a value holding it differs even from itself.
    case Type::FLOAT: return number_.f == other.number_.f;
    case Type::DOUBLE: return number_.d == other.number_.d;
    case Type::STRING: return string_ == other.string_;
    case Type::VECTOR: return *vector_ == *other.vector_;
    case Type::MAP: return *map_ == *other.map_;
    case Type::INT_KEY_MAP: return *intKeyMap_ == *other.intKeyMap_;
    }
    return false;
}

}  // namespace engine
