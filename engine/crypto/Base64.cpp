/*
 * Turns bytes into Base64 text and back by feeding OpenSSL's block coder in pieces and joining the
 * results. Both directions size the output string up front and trim it to what was written.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

namespace engine {

namespace {

// EVP's block functions take int lengths; work in pieces well below that.
constexpr size_t kEncodePiece = 3 * 1024 * 1024;
// Encoding pieces must stay multiples of 3 and decoding pieces multiples of 4, or a piece would
// end inside a group and encode would put padding in the middle of the text.
constexpr size_t kDecodePiece = 4 * 1024 * 1024;

}  // namespace

std::string Base64::encode(const void* data, size_t size) {
    std::string out;
    out.resize((size + 2) / 3 * 4);
    auto* in = static_cast<const unsigned char*>(data);
    size_t written = 0;
    for (size_t done = 0; done < size;) {
        size_t piece = size - done < kEncodePiece ? size - done : kEncodePiece;
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[written]), in + done, static_cast<int>(piece));
        written += static_cast<size_t>(n);
        done += piece;
    }
    out.resize(written);
    return out;
}

bool Base64::decode(const std::string& text, std::string& out) {
    out.clear();
    const size_t n = text.size();
    if (n % 4 != 0) return false;
    if (n == 0) return true;
    size_t padding = 0;
    // "TQ==" has padding 2 and decodes to 3 - 2 = 1 byte. In "====" the loop below meets "=" at
    // index 0 and refuses it.
    if (text[n - 1] == '=') padding = text[n - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < n - padding; ++i) {
        if (!isAlphabet(static_cast<unsigned char>(text[i]))) return false;
    }
    std::string decoded;
    decoded.resize(n / 4 * 3);
    size_t written = 0;
    for (size_t done = 0; done < n;) {
        size_t piece = n - done < kDecodePiece ? n - done : kDecodePiece;
        int got = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&decoded[written]),
                                  reinterpret_cast<const unsigned char*>(text.data() + done), static_cast<int>(piece));
        if (got < 0) return false;
        written += static_cast<size_t>(got);
        done += piece;
    }
    // EVP counts the padding positions as zero bytes.
    decoded.resize(written - padding);
    out.swap(decoded);
    return true;
}

}  // namespace engine
