/*
 * Turns the platform's raw locale strings into the small numbers the app works with. setQueries
 * stores two callbacks, and each getCurrent method calls its own one afresh and passes the answer
 * to a pure lookup, so nothing is cached and a later change of query takes effect at the next
 * call.
 */
#include "core/PhoneLocale.h"

#include "engine/base/Log.h"

namespace {

struct TagNumber {
    const char* tag;
    int number;
};

const TagNumber kTags[] = {
    {"en-US", 0},  {"zh-CN", 1},  {"fr-FR", 2},  {"it-IT", 3},  {"de-DK", 4},  {"es-ES", 5},
    {"nl-NL", 6},  {"ru-RU", 7},  {"ko-KR", 8},  {"ja-JP", 9},  {"hu-HU", 10}, {"pt-PT", 11},
    {"ar", 12},    {"nb", 13},    {"pl-PL", 14}, {"tr-TR", 15}, {"uk", 16},    {"ro-RO", 17},
    {"bg-BG", 18}, {"zh-HK", 19}, {"zh-TW", 19},
};

const char kAmericas[] = "CA,US,MX,BR,AR";
const char kAsia[] = "CN,HK,ID,IN,JP,KP,MO,MN,MV,MY,NP,PH,PK,SA,SG,TH,TW,UZ";
const char kEurope[] =
    "FR,AT,BE,BG,BE,CH,BG,CZ,DE,EE,ES,FI,GB,GR,HR,HU,IE,IT,IS,LT,LV,MC,MD,MT,NL,NO,PL,PT,RO,RU,SE,SK,SM,"
    "UA,UK,VA,YU";

// True when `code` is one whole comma-separated entry of `list`.
bool inList(const std::string& code, const std::string& list) {
    if (code.empty()) return false;
    size_t start = 0;
    // With "CA,US,MX", the first pass compares "CA" (0 to 2) and the second "US" (3 to 5). After
    // the last entry start becomes size + 1, which ends the loop.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, code) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Calling an empty std::function would throw, so an unset query is answered here.
std::string ask(const PhoneLocale::Query& query) { return query ? query() : std::string(); }

}  // namespace

PhoneLocale::Query& PhoneLocale::languageQuery() {
    // A function-local static is built on first use, so the query exists however early setQueries
    // is called.
    static Query query;
    return query;
}

PhoneLocale::Query& PhoneLocale::countryQuery() {
    static Query query;
    return query;
}

void PhoneLocale::setQueries(Query languageTag, Query countryCode) {
    languageQuery() = std::move(languageTag);
    countryQuery() = std::move(countryCode);
}

int PhoneLocale::languageOfTag(const std::string& tag) {
    for (const auto& entry : kTags) {
        if (tag == entry.tag) return entry.number;
    }
    // An unknown tag such as "en-GB" gets the same number as "en-US"; callers cannot tell them
    // apart.
    return 0;
}

int PhoneLocale::groupOfCountry(const std::string& code) {
    // Must come before the lists: "RU" is also in kEurope and would otherwise give 1.
    if (code == "RU") return 3;
    if (inList(code, kAmericas)) return 2;
    if (inList(code, kAsia)) return 0;
    if (inList(code, kEurope)) return 1;
    return 0;
}

int PhoneLocale::getCurrentLanguage() { return languageOfTag(ask(languageQuery())); }

int PhoneLocale::getCurrentCountryGroup() {
    std::string code = ask(countryQuery());
    engine::log("BBBBBB__%s", code.c_str());
    return groupOfCountry(code);
}
