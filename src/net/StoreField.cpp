/*
 * Looks a key up in a dictionary and returns its value only if the stored type fits, otherwise the
 * fallback, an empty text or null. The typed readers go through find(), which does not insert
 * missing keys. Only numbers are converted between types, and narrow() is the shared step from
 * double to float.
 */
#include "net/StoreField.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

using engine::Value;
using engine::ValueMap;

namespace {

const Value* find(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

int StoreField::integer(const ValueMap& map, const std::string& key, int fallback) {
    const Value* v = find(map, key);
    if (!v) return fallback;
    if (v->getType() == Value::Type::INTEGER) return v->asInt();
    // An unsigned value is accepted up to 2147483647; 2147483648 would not fit an int and gives
    // the fallback.
    if (v->getType() == Value::Type::UNSIGNED && v->asUnsignedInt() <= static_cast<unsigned int>(INT_MAX)) {
        return static_cast<int>(v->asUnsignedInt());
    }
    return fallback;
}

float StoreField::real(const ValueMap& map, const std::string& key, float fallback) {
    const Value* v = find(map, key);
    if (!v) return fallback;
    switch (v->getType()) {
    case Value::Type::FLOAT: return v->asFloat();
    case Value::Type::DOUBLE: return narrow(v->asDouble());
    // A float holds whole numbers exactly only up to 16777216, so 16777217 comes back as 16777216.
    case Value::Type::INTEGER: return static_cast<float>(v->asInt());
    case Value::Type::UNSIGNED: return static_cast<float>(v->asUnsignedInt());
    default: return fallback;
    }
}

bool StoreField::boolean(const ValueMap& map, const std::string& key, bool fallback) {
    const Value* v = find(map, key);
    if (!v || v->getType() != Value::Type::BOOLEAN) return fallback;
    return v->asBool();
}

std::string StoreField::text(const ValueMap& map, const std::string& key) {
    const Value* v = find(map, key);
    if (!v || v->getType() != Value::Type::STRING) return std::string();
    return v->asString();
}

const ValueMap* StoreField::dict(const ValueMap& map, const std::string& key) {
    const Value* v = find(map, key);
    if (!v || v->getType() != Value::Type::MAP) return nullptr;
    // Points into the caller's map, so it must not be used after that map is changed or destroyed.
    return &v->asValueMap();
}

float StoreField::narrow(double value) {
    // NaN makes both range comparisons below false, so it gets its own branch.
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
