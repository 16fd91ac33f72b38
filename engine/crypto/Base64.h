#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) over OpenSSL's EVP block coder.
class Base64 {
public:
    static std::string encode(const void* data, size_t size);
    static std::string encode(const std::string& bytes) { return encode(bytes.data(), bytes.size()); }
    // Strict decode: the length must be a multiple of four, only alphabet characters, and "=" only as
    // one or two final padding characters. On failure returns false and leaves `out` empty.
    static bool decode(const std::string& text, std::string& out);
    // One of the 64 characters of the alphabet ("=" is not).
    static bool isAlphabet(unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    }
};

}  // namespace engine
