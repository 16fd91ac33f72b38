/*
 * Checks the two pure mappings, from language tag to number and from country code to group, with
 * tables of inputs, and then the getters that feed them from replaceable query functions.
 */
#include <gtest/gtest.h>

#include "core/PhoneLocale.h"

TEST(PhoneLocaleTest, LanguageTagsMapToTheirNumbers) {
    struct Case {
        const char* tag;
        int number;
    };
    // 0 is the answer for "en-US" and also for anything unknown, so the two can't be told apart.
    // Matching is exact in case and length: "ru-RU" gives 7, while "ru" and "RU-ru" give 0.
    const Case cases[] = {
        {"en-US", 0}, {"zh-CN", 1}, {"fr-FR", 2}, {"it-IT", 3}, {"de-DK", 4},  {"es-ES", 5},  {"nl-NL", 6},
        {"ru-RU", 7}, {"ko-KR", 8}, {"ja-JP", 9}, {"hu-HU", 10}, {"pt-PT", 11}, {"ar", 12},    {"nb", 13},
        {"pl-PL", 14}, {"tr-TR", 15}, {"uk", 16}, {"ro-RO", 17}, {"bg-BG", 18}, {"zh-HK", 19}, {"zh-TW", 19},
        // Whole tags only: anything else is 0.
        {"", 0}, {"en-GB", 0}, {"de-DE", 0}, {"ru", 0}, {"ru-UA", 0}, {"RU-ru", 0}, {"zh-Hant-TW", 0},
        {"ar-SA", 0}, {"uk-UA", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneLocale::languageOfTag(c.tag), c.number) << c.tag;
}

TEST(PhoneLocaleTest, CountryCodesSortIntoFourGroups) {
    struct Case {
        const char* code;
        int group;
    };
    // "S," and "US,MX" are pieces a plain substring search in a comma-separated list would accept;
    // they must give 0, the same as an unknown code.
    const Case cases[] = {
        {"RU", 3}, {"CA", 2}, {"US", 2}, {"MX", 2}, {"BR", 2}, {"AR", 2}, {"CN", 0}, {"HK", 0}, {"TW", 0},
        {"UZ", 0}, {"FR", 1}, {"DE", 1}, {"GB", 1}, {"UK", 1}, {"YU", 1}, {"UA", 1},
        // Not a whole entry, or in no list.
        {"", 0}, {"ZZ", 0}, {"U", 0}, {"S,", 0}, {"US,MX", 0}, {"ru", 0}, {"us", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneLocale::groupOfCountry(c.code), c.group) << c.code;
}

TEST(PhoneLocaleTest, QueriesGoThroughTheSeam) {
    EXPECT_EQ(PhoneLocale::getCurrentLanguage(), 0) << "no query set answers \"\"";
    EXPECT_EQ(PhoneLocale::getCurrentCountryGroup(), 0);
    PhoneLocale::setQueries([] { return std::string("zh-TW"); }, [] { return std::string("RU"); });
    EXPECT_EQ(PhoneLocale::getCurrentLanguage(), 19);
    EXPECT_EQ(PhoneLocale::getCurrentCountryGroup(), 3);
    // The queries are shared by the whole process, so they are emptied again; the first checks of
    // this test rely on none being set.
    PhoneLocale::setQueries({}, {});
}
