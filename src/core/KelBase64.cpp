/*
 * Converts between bytes and Base64 text for callers that work with raw buffers, leaving the
 * coding itself to the engine's Base64 class. The outer functions check their arguments, allocate,
 * run the matching inner step and hand the buffer over only on success. They clear `*out` first,
 * so 0 with a null `*out` means failure and 0 with a buffer means an empty result.
 */
#include "core/KelBase64.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/crypto/Base64.h"

void _base64Encode_kel(const unsigned char* input, unsigned int length, char* output) {
    const std::string text = engine::Base64::encode(input, length);
    std::memcpy(output, text.c_str(), text.size() + 1);
}

int _base64Decode_kel(const unsigned char* input, unsigned int length, unsigned char* output,
                      unsigned int* outputLength) {
    *outputLength = 0;
    std::string text;
    text.reserve(length);
    bool filled = false;
    for (unsigned int i = 0; i < length; ++i) {
        if (input[i] == '=') {
            filled = true;
            break;
        }
        if (engine::Base64::isAlphabet(input[i])) text += static_cast<char>(input[i]);
    }
    // The engine decodes whole groups only: a cut group is filled, a lone character holds no byte.
    switch (text.size() % 4) {
        // Five characters such as QUJDR leave one over, whose 6 bits cannot make a byte: without a
        // "=" it is dropped and QUJD still gives 3 bytes.
        case 1:
            if (filled) {
                std::fputs("base64Decode: encoding incomplete: at least 2 bits missing\n", stderr);
                return 1;
            }
            text.pop_back();
            break;
        case 2: text += "=="; break;
        case 3: text += "="; break;
        default: break;
    }
    std::string bytes;
    if (!engine::Base64::decode(text, bytes)) return 1;
    std::memcpy(output, bytes.data(), bytes.size());
    *outputLength = static_cast<unsigned int>(bytes.size());
    return 0;
}

int kel_base64Encode(const unsigned char* data, unsigned int length, char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!data && length > 0) return 0;
    const size_t textLength = (size_t{length} + 2) / 3 * 4;
    if (textLength > INT_MAX) return 0;
    // Never less than the text and its NUL.
    const size_t size = size_t{length} * 4 / 3 + (length % 3 ? 4 : 0) + 1;
    // For 4 bytes the size is 5 + 4 + 1 = 10, enough for 8 characters and the NUL.
    char* buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) return 0;
    _base64Encode_kel(data, length, buffer);
    *out = buffer;
    return static_cast<int>(textLength);
}

int kel_base64Decode(const unsigned char* data, unsigned int length, unsigned char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!data && length > 0) return 0;
    // The extra byte keeps the request above zero for empty input, so a null here can only mean no
    // memory.
    auto* buffer = static_cast<unsigned char*>(std::malloc(size_t{length} * 3 / 4 + 1));
    if (!buffer) return 0;
    unsigned int decoded = 0;
    if (_base64Decode_kel(data, length, buffer, &decoded) != 0 || decoded > INT_MAX) {
        std::fputs("Base64Utils: error decoding\n", stderr);
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<int>(decoded);
}
