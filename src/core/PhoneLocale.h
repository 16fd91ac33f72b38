#pragma once

#include <functional>
#include <string>

// The phone's locale as the first run needs it: the language tag sorted into the engine's
// language numbers 0..19, the country code sorted into four groups.
//
// The raw answers (full tag such as "ru-RU", two-letter code such as "RU") come from the
// platform through two queries. Until they are set, both answer "" (language 0, group 0).
class PhoneLocale {
public:
    using Query = std::function<std::string()>;

    // Language number of the phone's tag (languageOfTag of the raw answer).
    static int getCurrentLanguage();
    // Group of the phone's country code (groupOfCountry); logs the code as "BBBBBB__%s".
    static int getCurrentCountryGroup();

    // "en-US" 0, "zh-CN" 1, "fr-FR" 2, "it-IT" 3, "de-DK" 4, "es-ES" 5, "nl-NL" 6, "ru-RU" 7,
    // "ko-KR" 8, "ja-JP" 9, "hu-HU" 10, "pt-PT" 11, "ar" 12, "nb" 13, "pl-PL" 14, "tr-TR" 15,
    // "uk" 16, "ro-RO" 17, "bg-BG" 18, "zh-HK" and "zh-TW" 19; any other tag 0. Whole tags only.
    static int languageOfTag(const std::string& tag);
    // 3 for "RU"; 2 for the Americas list; 0 for the Asia list; 1 for the Europe list; else 0.
    // The code must equal a whole entry of a list.
    static int groupOfCountry(const std::string& code);

    // Where the raw answers come from; an empty query answers "".
    static void setQueries(Query languageTag, Query countryCode);

private:
    static Query& languageQuery();
    static Query& countryQuery();
};
