#pragma once

#include <cstdint>
#include <string>

// The UI language; indexes languageFiles and languageKeys. Stored as an int under "language".
enum LangueType : int32_t {
    LANGUAGE_CH = 0,  // Chinese, simplified script
    LANGUAGE_HK = 1,  // Chinese, traditional script
    LANGUAGE_EN = 2,
    LANGUAGE_RU = 3,
    LANGUAGE_SP = 4,
};

// The server region; indexes regionKeys and the API bases. Stored as an int under "region".
enum RegionType : int32_t {
    REGION_HK = 0,
    REGION_US = 1,
    REGION_RU = 2,
};

constexpr int kLanguageCount = 5;
constexpr int kRegionCount = 3;

// Internal linkage on purpose: every file that includes this gets its own read-only copy.
static const std::string languageFiles[kLanguageCount] = {
    "data/ch.xml", "data/hk.xml", "data/en.xml", "data/ru.xml", "data/sp.xml",
};

// String-table keys whose texts name each language.
static const std::string languageKeys[kLanguageCount] = {
    "set_language_ch", "set_language_hk", "set_language_en", "set_language_ru", "set_language_sp",
};

// String-table keys whose texts name each server region.
static const std::string regionKeys[kRegionCount] = {
    "region1", "region2", "region3",
};
