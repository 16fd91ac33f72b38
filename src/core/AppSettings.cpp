/*
 * Fills a set of named settings from a JSON text laid over built-in defaults. Each load first
 * resets every field, then the reader helpers overwrite a field only when its key holds a usable
 * value, so a bad entry costs that entry and not the rest. The helpers log what they refuse. The
 * three validators are applied to values from the text, while the setters bypass them. The shared
 * instance is loaded as part of its creation, so callers of getInstance() need no separate load()
 * call.
 */
#include "core/AppSettings.h"

#include <cstring>

#include <rapidjson/document.h>

#include "core/CheckedJson.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/FontCache.h"

namespace {

// An object of texts and lists of texts; anything deeper is not ours.
constexpr int kMaxDepth = 16;

// An empty base stays empty instead of becoming "/"; "host/api" becomes "host/api/", and one that
// already ends in "/" is unchanged.
std::string withTrailingSlash(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

// A non-empty string member, else null; a present member of another kind is reported.
const rapidjson::Value* stringMember(const rapidjson::Value& root, const char* key) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return nullptr;
    if (!it->value.IsString() || it->value.GetStringLength() == 0) {
        engine::log("AppSettings: \"%s\" is not a text, default used", key);
        return nullptr;
    }
    return &it->value;
}

// Writes out only after every check has passed, so a refused value leaves the default put there by
// resetToDefaults(). A null valid accepts any non-empty text.
void readText(const rapidjson::Value& root, const char* key, bool (*valid)(const std::string&),
              std::string& out) {
    const rapidjson::Value* v = stringMember(root, key);
    if (!v) return;
    std::string text(v->GetString(), v->GetStringLength());
    if (valid && !valid(text)) {
        // Only the key: some values (the signing suffix) must not reach the log.
        engine::log("AppSettings: \"%s\" has the wrong form, default used", key);
        return;
    }
    out = std::move(text);
}

// Entries are matched by position and judged one by one: for a count of 3, ["a", 5] sets entry 0
// to "a/", reports entry 1 and leaves entries 1 and 2 at their defaults. Entries past count are
// ignored.
void readBases(const rapidjson::Value& root, const char* key, std::string* out, int count) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return;
    if (!it->value.IsArray()) {
        engine::log("AppSettings: \"%s\" is not a list, defaults used", key);
        return;
    }
    const auto& list = it->value;
    for (rapidjson::SizeType i = 0; i < list.Size() && static_cast<int>(i) < count; ++i) {
        if (list[i].IsString() && list[i].GetStringLength() > 0) {
            out[i] = withTrailingSlash(std::string(list[i].GetString(), list[i].GetStringLength()));
        } else {
            engine::log("AppSettings: entry %u of \"%s\" is not a text, default used", i, key);
        }
    }
}

// A list of non-empty texts; entries of another kind are skipped, and a list with none left (or no
// list) keeps the default.
void readTexts(const rapidjson::Value& root, const char* key, std::vector<std::string>& out) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return;
    if (!it->value.IsArray()) {
        engine::log("AppSettings: \"%s\" is not a list, default used", key);
        return;
    }
    // Collected apart from out, so the default survives a list that yields nothing. Unlike in
    // readBases(), a usable list replaces the default whole: ["a.ttf", 3] leaves just "a.ttf".
    std::vector<std::string> texts;
    const auto& list = it->value;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        if (list[i].IsString() && list[i].GetStringLength() > 0) {
            texts.emplace_back(list[i].GetString(), list[i].GetStringLength());
        } else {
            engine::log("AppSettings: entry %u of \"%s\" is not a text, skipped", i, key);
        }
    }
    if (texts.empty()) {
        engine::log("AppSettings: \"%s\" lists nothing, default used", key);
        return;
    }
    out = std::move(texts);
}

}  // namespace

AppSettings* AppSettings::getInstance() {
    // Created and loaded once, on the first call, and not deleted, so it stays usable while other
    // statics are destroyed at exit. load() must not call getInstance(), which would re-enter this
    // initialiser.
    static AppSettings* instance = [] {
        auto* settings = new AppSettings();
        settings->load();
        return settings;
    }();
    return instance;
}

AppSettings::AppSettings() { resetToDefaults(); }

void AppSettings::resetToDefaults() {
    for (int i = 0; i < kApiBaseCount; ++i) apiBases_[i] = kDefaultApiBases[i];
    for (int i = 0; i < kHelpWebBaseCount; ++i) helpWebBases_[i] = kDefaultHelpWebBases[i];
    signingSuffix_ = kDefaultSigningSuffix;
    fieldMarks_ = kDefaultFieldMarks;
    crashReporterId_ = kDefaultCrashReporterId;
    debugTag_ = kDefaultDebugTag;
    shareLink_ = kDefaultShareLink;
    javaPackage_ = kDefaultJavaPackage;
    renderFonts_ = engine::FontCache::defaultFonts();
}

bool AppSettings::load() {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kFileName)) {
        // loadFromText() is not reached in this branch, so overrides and values from an earlier
        // load must be dropped here.
        resetToDefaults();
        engine::log("AppSettings: no %s, defaults used", kFileName);
        return false;
    }
    return loadFromText(files->getStringFromFile(kFileName));
}

bool AppSettings::loadFromText(const std::string& json) {
    resetToDefaults();
    rapidjson::Document doc;
    // FindMember() may be called on an object only, so a root of another kind stops here, with the
    // defaults already in place.
    if (!CheckedJson::parse(json, kMaxDepth, doc) || !doc.IsObject()) {
        engine::log("AppSettings: settings are not a JSON object, defaults used");
        return false;
    }
    readBases(doc, "api_bases", apiBases_, kApiBaseCount);
    readBases(doc, "help_web_bases", helpWebBases_, kHelpWebBaseCount);
    readText(doc, "signing_suffix", &AppSettings::isSigningSuffix, signingSuffix_);
    readText(doc, "field_marks", &AppSettings::isFieldMarks, fieldMarks_);
    readText(doc, "crash_reporter_id", &AppSettings::isCrashReporterId, crashReporterId_);
    readText(doc, "debug_tag", nullptr, debugTag_);
    readText(doc, "share_link", nullptr, shareLink_);
    readText(doc, "java_package", nullptr, javaPackage_);
    readTexts(doc, "render_fonts", renderFonts_);
    return true;
}

std::string AppSettings::getApiBase(int region) const {
    if (region < 0 || region >= kApiBaseCount) return "";
    return apiBases_[region];
}

// Any non-zero number, negative ones included, maps to index 1, so no range check is needed.
std::string AppSettings::getHelpWebBase(int region) const { return helpWebBases_[region == 0 ? 0 : 1]; }

void AppSettings::setApiBase(int region, const std::string& base) {
    if (region < 0 || region >= kApiBaseCount) return;
    apiBases_[region] = withTrailingSlash(base);
}

void AppSettings::setHelpWebBase(int index, const std::string& base) {
    if (index < 0 || index >= kHelpWebBaseCount) return;
    helpWebBases_[index] = withTrailingSlash(base);
}

bool AppSettings::isSigningSuffix(const std::string& text) {
    if (text.size() != 7) return false;
    for (char c : text) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// For example "-_." passes, "-_+" fails on a Base64 character, and "-_-" fails because find()
// returns 0 for the third character, whose index is 2.
bool AppSettings::isFieldMarks(const std::string& text) {
    if (text.size() != 3) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c <= ' ' || c > '~' || isBase64Char(c)) return false;
        if (text.find(c) != i) return false;  // each must decode back to one character
    }
    return true;
}

// Capitals are refused as well: "012345678a" passes and "012345678A" does not.
bool AppSettings::isCrashReporterId(const std::string& text) {
    if (text.size() != 10) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
