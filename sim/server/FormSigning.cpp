/*
 * Computes a request's MD5 code and reverses the encoding of single fields, both from a suffix the
 * caller passes in; no state is kept between calls.
 */
#include "sim/server/FormSigning.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"

namespace sim {

std::string FormSigning::authCode(const std::string& con, const std::string& act, const std::string& time,
                                  const std::string& suffix) {
    engine::Md5 md5;
    for (const std::string* part : {&con, &act, &time, &suffix}) md5.update(*part);
    return md5.finalHex();
}

std::optional<std::string> FormSigning::decodeField(const std::string& text, const std::string& suffix,
                                                    const std::string& marks) {
    if (marks.size() != 3) return std::nullopt;
    // The encoder interleaves min(len(Base64), len(suffix)) letters, so the count follows from the length.
    const size_t k = suffix.size();
    // With a suffix of 4, a text of 12 holds 4 letters and 8 Base64 characters, while a text of 6
    // holds 3 of each.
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
    // In a short text each payload character is followed by a letter, so an odd length cannot be
    // right.
    if (text.size() < 2 * k && text.size() % 2 != 0) return std::nullopt;
    const char back[3] = {'=', '+', '/'};
    // Marks are mapped after the letters are gone, so a suffix letter that equals a mark is left
    // alone.
    for (char& c : plain) {
        for (int m = 2; m >= 0; --m) {
            if (c == marks[static_cast<size_t>(m)]) {
                c = back[m];
                break;
            }
        }
    }
    std::string decoded;
    if (!engine::Base64::decode(plain, decoded)) return std::nullopt;
    return decoded;
}

}  // namespace sim
