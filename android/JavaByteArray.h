/*
 * Holds the contents of a Java byte array in a zero-filled vector that callers read and write in
 * place through bytes().
 */
#pragma once

#include <cstdint>
#include <vector>

#include "android/JavaObject.h"

namespace android {

// byte[]; Java bytes are signed.
class JavaByteArray : public JavaObject {
public:
    explicit JavaByteArray(size_t length) : bytes_(length, 0) {}
    std::vector<int8_t>& bytes() { return bytes_; }
    const std::vector<int8_t>& bytes() const { return bytes_; }

private:
    std::vector<int8_t> bytes_;
};

}  // namespace android
