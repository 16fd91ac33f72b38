#pragma once

#include <string>

namespace host {

// The signed-in user's data the store holds (uid, uuid, uname, upic), kept out of what the host
// prints: the trace is what people paste into bug reports. The app names files after the user
// (the avatar is "<uid>.png"), so it is masked wherever it shows, not only in `dump store`.
class PersonalData {
public:
    static constexpr const char* kMask = "***";

    // True for a store key that holds personal data.
    static bool isKey(const std::string& key);
    // `text` with every stored personal value that stands as a word of its own (not inside a
    // longer word or number) replaced by kMask. Values under three characters are left alone:
    // they cannot be told from ordinary words and numbers.
    static std::string mask(const std::string& text);
};

}  // namespace host
