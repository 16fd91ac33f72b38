/*
 * Checks how the settings are read from a JSON file or text, and how they fall back when the input
 * is missing, malformed or of the wrong form. A text that cannot be read as an object fails as a
 * whole, while a bad value in a readable object costs only its own key. Most tests point the
 * resource root at a folder they have written, load, and compare the getters with either the
 * written values or the built-in defaults. The settings are one shared instance, which the fixture
 * loads before each test and resets afterwards.
 */
#include <gtest/gtest.h>

#include "AppCoreFixture.h"
#include "engine/renderer/FontCache.h"

namespace {

class AppSettingsTest : public AppCoreFixture {
protected:
    AppSettings* settings() { return AppSettings::getInstance(); }

    // Compares each setting with its default, so a failed or partly refused load cannot leave a
    // stray value unnoticed. A new setting needs a line here to be covered by the fallback tests.
    void expectDefaults() {
        for (int i = 0; i < AppSettings::kApiBaseCount; ++i) {
            EXPECT_EQ(settings()->getApiBase(i), AppSettings::kDefaultApiBases[i]) << i;
        }
        EXPECT_EQ(settings()->getHelpWebBase(0), AppSettings::kDefaultHelpWebBases[0]);
        EXPECT_EQ(settings()->getHelpWebBase(1), AppSettings::kDefaultHelpWebBases[1]);
        EXPECT_EQ(settings()->getSigningSuffix(), AppSettings::kDefaultSigningSuffix);
        EXPECT_EQ(settings()->getFieldMarks(), AppSettings::kDefaultFieldMarks);
        EXPECT_EQ(settings()->getCrashReporterId(), AppSettings::kDefaultCrashReporterId);
        EXPECT_EQ(settings()->getDebugTag(), AppSettings::kDefaultDebugTag);
        EXPECT_EQ(settings()->getShareLink(), AppSettings::kDefaultShareLink);
        EXPECT_EQ(settings()->getJavaPackage(), AppSettings::kDefaultJavaPackage);
        // The font default belongs to the engine's font cache, so the two lists cannot drift
        // apart.
        EXPECT_EQ(settings()->getRenderFonts(), engine::FontCache::defaultFonts());
    }
};

}  // namespace

TEST_F(AppSettingsTest, ShippedFileHoldsTheDefaults) {
    EXPECT_TRUE(settings()->load());
    expectDefaults();
    // A refused value also falls back to its default and the load still returns true, so the
    // comparison above would not notice a shipped value of the wrong form. Running the validators
    // on the result closes that gap.
    EXPECT_TRUE(AppSettings::isSigningSuffix(settings()->getSigningSuffix()));
    EXPECT_TRUE(AppSettings::isFieldMarks(settings()->getFieldMarks()));
    EXPECT_TRUE(AppSettings::isCrashReporterId(settings()->getCrashReporterId()));
}

TEST_F(AppSettingsTest, MissingOrMalformedFileGivesDefaults) {
    useResourceRoot(temp_ + "nothing-here");
    // A value other than the default is planted first, so the failed load has to put the defaults
    // back and not merely leave things as they were.
    settings()->setSigningSuffix("ZZZZZZZ");
    EXPECT_FALSE(settings()->load());
    expectDefaults();

    // The list and the object are never closed, so this is a syntax error in a file that does
    // exist.
    writeFile(temp_ + "bad/res/config/app_settings.json", "{\"api_bases\": [");
    useResourceRoot(temp_ + "bad");
    EXPECT_FALSE(settings()->load());
    expectDefaults();

    // This is valid JSON, but the root must be an object for keys to be looked up.
    EXPECT_FALSE(settings()->loadFromText("[\"a list, not an object\"]"));
    expectDefaults();

    // Nested far deeper than the stack would take a recursive reader.
    const size_t depth = 300000;
    // The brackets balance, so the text is well formed and only its depth can be the reason for
    // refusing it.
    writeFile(temp_ + "deep/res/config/app_settings.json",
              "{\"api_bases\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
    useResourceRoot(temp_ + "deep");
    EXPECT_FALSE(settings()->load());
    expectDefaults();
}

TEST_F(AppSettingsTest, FileValuesReplaceTheDefaults) {
    // Each value differs from its default, and the second base lacks its slash to show that it is
    // completed on reading.
    writeFile(temp_ + "own/res/config/app_settings.json", R"({
        "api_bases": ["http://127.0.0.1:1/", "http://127.0.0.1:2", "http://127.0.0.1:3/"],
        "help_web_bases": ["http://127.0.0.1:4/", "http://127.0.0.1:5/"],
        "signing_suffix": "QWERTYU",
        "field_marks": "~!*",
        "crash_reporter_id": "0123456789",
        "debug_tag": "tag",
        "share_link": "http://127.0.0.1:6/s",
        "java_package": "org/example/robot/",
        "render_fonts": ["/fonts/own.ttf", "fonts/second.ttc"]
    })");
    useResourceRoot(temp_ + "own");
    EXPECT_TRUE(settings()->load());
    EXPECT_EQ(settings()->getApiBase(0), "http://127.0.0.1:1/");
    EXPECT_EQ(settings()->getApiBase(1), "http://127.0.0.1:2/") << "a trailing slash is added";
    EXPECT_EQ(settings()->getApiBase(2), "http://127.0.0.1:3/");
    EXPECT_EQ(settings()->getHelpWebBase(0), "http://127.0.0.1:4/");
    EXPECT_EQ(settings()->getHelpWebBase(1), "http://127.0.0.1:5/");
    EXPECT_EQ(settings()->getHelpWebBase(2), "http://127.0.0.1:5/") << "regions 1 and 2 share one base";
    EXPECT_EQ(settings()->getSigningSuffix(), "QWERTYU");
    EXPECT_EQ(settings()->getFieldMarks(), "~!*");
    EXPECT_EQ(settings()->getCrashReporterId(), "0123456789");
    EXPECT_EQ(settings()->getDebugTag(), "tag");
    EXPECT_EQ(settings()->getShareLink(), "http://127.0.0.1:6/s");
    EXPECT_EQ(settings()->getJavaPackage(), "org/example/robot/");
    // Order is kept, and both an absolute and a relative font path pass through unchanged.
    EXPECT_EQ(settings()->getRenderFonts(), (std::vector<std::string>{"/fonts/own.ttf", "fonts/second.ttc"}));
}

// Each row holds one kind of mistake. Row by row the result must be the complete set of defaults,
// which also shows that one bad key does not disturb the others.
TEST_F(AppSettingsTest, WrongKindsAndFormsFallBackKeyByKey) {
    struct Case {
        const char* json;
        const char* what;
    };
    const Case cases[] = {
        {R"({"api_bases": "http://127.0.0.1:1/"})", "bases not a list"},
        {R"({"api_bases": [1, "", null]})", "entries not texts"},
        {R"({"help_web_bases": {}})", "web bases not a list"},
        {R"({"signing_suffix": "abcdefg"})", "suffix in lower case"},
        {R"({"signing_suffix": "ABCDEF"})", "suffix too short"},
        {R"({"signing_suffix": 1234567})", "suffix a number"},
        {R"({"field_marks": "+/="})", "marks are Base64 characters"},
        {R"({"field_marks": "~~!"})", "marks repeat"},
        {R"({"field_marks": "~ !"})", "a blank mark"},
        {R"({"crash_reporter_id": "7F1C0A94E2"})", "id in upper case"},
        {R"({"crash_reporter_id": "7f1c0a94e"})", "id too short"},
        {R"({"debug_tag": 5, "share_link": true, "java_package": ""})", "texts of other kinds"},
        {R"({"unknown": "ignored"})", "unknown key"},
        {R"({"render_fonts": "/a.ttf"})", "fonts not a list"},
        {R"({"render_fonts": [1, "", null]})", "no font left"},
    };
    for (const Case& c : cases) {
        // True means the text was read as an object, not that its values were accepted. Callers
        // cannot use the result to learn whether a key fell back.
        EXPECT_TRUE(settings()->loadFromText(c.json)) << c.what;
        expectDefaults();
    }
    // A good and a bad key in one text: the base at index 0 is taken, indexes past the end of the
    // list keep their defaults, and the four-letter suffix is refused without undoing the base.
    EXPECT_TRUE(settings()->loadFromText(R"({"api_bases": ["http://127.0.0.1:9/"], "signing_suffix": "nope"})"));
    EXPECT_EQ(settings()->getApiBase(0), "http://127.0.0.1:9/");
    EXPECT_EQ(settings()->getApiBase(1), AppSettings::kDefaultApiBases[1]) << "a short list keeps the rest";
    EXPECT_EQ(settings()->getSigningSuffix(), AppSettings::kDefaultSigningSuffix);
    // The number is dropped and the list closes up to one entry. Only when no entry is left, as in
    // the last row above, do the default fonts return.
    EXPECT_TRUE(settings()->loadFromText(R"({"render_fonts": [7, "/b.ttf"]})"));
    EXPECT_EQ(settings()->getRenderFonts(), std::vector<std::string>{"/b.ttf"}) << "entries of another kind are skipped";
}

TEST_F(AppSettingsTest, TheSuffixNeverReachesTheLog) {
    ::testing::internal::CaptureStderr();
    // One load complains about the suffix itself, the other carries a well-formed suffix next to a
    // bad key. Neither path may print the value.
    settings()->loadFromText(R"({"signing_suffix": "SECRET7"})");
    settings()->loadFromText(R"({"signing_suffix": "QWERTYU", "field_marks": 3})");
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("SECRET7"), std::string::npos);
    EXPECT_EQ(log.find("QWERTYU"), std::string::npos);
    EXPECT_NE(log.find("signing_suffix"), std::string::npos) << "the key is named, not its value";
}

TEST_F(AppSettingsTest, OverridesForTestsAndTheHost) {
    settings()->setApiBase(2, "http://127.0.0.1:5555");
    // Indexes 3 and -1 lie outside the bases. Setting them must change nothing, and reading them
    // gives an empty text instead of touching memory beyond the array.
    settings()->setApiBase(3, "http://127.0.0.1:1/");
    settings()->setApiBase(-1, "http://127.0.0.1:1/");
    // Set through region 1 and read back through region 2, because both use the same stored base.
    settings()->setHelpWebBase(1, "http://127.0.0.1:7/");
    settings()->setSigningSuffix("ABCDEFG");
    EXPECT_EQ(settings()->getApiBase(2), "http://127.0.0.1:5555/");
    EXPECT_EQ(settings()->getApiBase(3), "");
    EXPECT_EQ(settings()->getApiBase(-1), "");
    EXPECT_EQ(settings()->getHelpWebBase(2), "http://127.0.0.1:7/");
    EXPECT_EQ(settings()->getSigningSuffix(), "ABCDEFG");
    settings()->resetToDefaults();
    expectDefaults();
}
