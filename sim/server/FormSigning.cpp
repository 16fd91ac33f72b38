#include "sim/server/FormSigning.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace sim {

namespace {

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::optional<std::string> decodeBase64(const std::string& text) {
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Padding only at the very end, at most two.
            if (i + 2 < text.size()) return std::nullopt;
            ++padding;
        } else if (padding > 0 || !isBase64Char(c)) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<size_t>(written) < padding) return std::nullopt;
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

}  // namespace

std::string FormSigning::authCode(const std::string& con, const std::string& act, const std::string& time,
                                  const std::string& suffix) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::string();
    for (const std::string* part : {&con, &act, &time, &suffix}) {
        if (EVP_DigestUpdate(ctx.get(), part->data(), part->size()) != 1) return std::string();
    }
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

std::optional<std::string> FormSigning::decodeField(const std::string& text, const std::string& suffix,
                                                    const std::string& marks) {
    if (marks.size() != 3) return std::nullopt;
    // The encoder interleaves min(len(Base64), len(suffix)) letters, so the count follows from the length.
    const size_t k = suffix.size();
    const size_t interleaved = text.size() >= 2 * k ? k : text.size() / 2;
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (i % 2 == 1 && i / 2 < interleaved) {
            if (text[i] != suffix[i / 2]) return std::nullopt;
            continue;
        }
        plain.push_back(text[i]);
    }
    if (text.size() < 2 * k && text.size() % 2 != 0) return std::nullopt;
    const char back[3] = {'=', '+', '/'};
    for (char& c : plain) {
        for (int m = 2; m >= 0; --m) {
            if (c == marks[static_cast<size_t>(m)]) {
                c = back[m];
                break;
            }
        }
    }
    return decodeBase64(plain);
}

}  // namespace sim
