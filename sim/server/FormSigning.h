#pragma once

#include <optional>
#include <string>

namespace sim {

// The signing rules the app and its server share: the request's auth code and the
// reversible encoding of personal fields (user id, nick name, feedback texts).
class FormSigning {
public:
    // 32 lower-case hex digits of MD5(con + act + time + suffix), nothing between the parts.
    static std::string authCode(const std::string& con, const std::string& act, const std::string& time,
                                const std::string& suffix);

    // Undoes the field encoding: drops the suffix letters interleaved after the first
    // characters, maps the three marks back to "=", "+" and "/" and decodes Base64.
    // Nothing when the interleaved letters are not the suffix's or the rest is not Base64.
    static std::optional<std::string> decodeField(const std::string& text, const std::string& suffix,
                                                  const std::string& marks);
};

}  // namespace sim
