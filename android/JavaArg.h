#pragma once

#include <cstdint>

namespace android {

class JavaObject;

// One argument of a call through JavaEnv: a primitive or an object handle (string, byte array).
struct JavaArg {
    enum class Type { Boolean, Int, Float, Object };

    Type type = Type::Object;
    uint8_t boolean = 0;
    int32_t integer = 0;
    float real = 0;
    JavaObject* object = nullptr;

    JavaArg(bool b) : type(Type::Boolean), boolean(b ? 1 : 0) {}
    JavaArg(int32_t i) : type(Type::Int), integer(i) {}
    JavaArg(float f) : type(Type::Float), real(f) {}
    JavaArg(JavaObject* o) : type(Type::Object), object(o) {}
};

}  // namespace android
