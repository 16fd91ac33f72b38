#pragma once

#include <string>
#include <vector>

// What the build decides and the code must not hard-wire: server and web bases, the signing
// suffix, the crash-reporter ID, the debug log tag, the share link, the Java package and the fonts
// the renderer falls back on.
//
// Read once, on the first getInstance(), from kFileName through the engine's file utilities
// (res/config/README.md lists every key with its default). A missing or malformed file, a missing
// key, or a value of the wrong kind or form gives that key's default. Tests and the host override
// values with the setters. The signing suffix is never logged.
class AppSettings {
public:
    static constexpr const char* kFileName = "res/config/app_settings.json";
    static constexpr int kApiBaseCount = 3;      // one per RegionType
    static constexpr int kHelpWebBaseCount = 2;  // region 0, then the one the other regions share

    static constexpr const char* kDefaultApiBases[kApiBaseCount] = {
        "http://127.0.0.1:18081/", "http://127.0.0.1:18082/", "http://127.0.0.1:18083/"};
    static constexpr const char* kDefaultHelpWebBases[kHelpWebBaseCount] = {
        "http://127.0.0.1:18084/", "http://127.0.0.1:18085/"};
    static constexpr const char* kDefaultSigningSuffix = "ORRINKL";
    static constexpr const char* kDefaultFieldMarks = "-_.";
    static constexpr const char* kDefaultCrashReporterId = "7f1c0a94e2";
    static constexpr const char* kDefaultDebugTag = "http://127.0.0.1/ debug info";
    static constexpr const char* kDefaultShareLink = "http://127.0.0.1:18086/orrin";
    static constexpr const char* kDefaultJavaPackage = "com/tolvex/orrin/";

    static AppSettings* getInstance();

    // Reads kFileName again over the defaults. False when the file is missing or not a JSON
    // object (everything is then at its default).
    bool load();
    // Same from a JSON text.
    bool loadFromText(const std::string& json);
    void resetToDefaults();

    // API base of a region, ending in "/"; "" for a region outside 0..2.
    std::string getApiBase(int region) const;
    // Help-page web base, ending in "/": the first for region 0, the second for any other region.
    std::string getHelpWebBase(int region) const;
    // Seven upper-case letters shared with the server.
    const std::string& getSigningSuffix() const { return signingSuffix_; }
    // The three characters that stand for "=", "+" and "/" in encoded form fields.
    const std::string& getFieldMarks() const { return fieldMarks_; }
    // Ten lower-case hexadecimal digits.
    const std::string& getCrashReporterId() const { return crashReporterId_; }
    const std::string& getDebugTag() const { return debugTag_; }
    const std::string& getShareLink() const { return shareLink_; }
    // Class paths of the app's Java classes start with this, e.g. "com/tolvex/orrin/".
    const std::string& getJavaPackage() const { return javaPackage_; }
    // Font files text is drawn in, in order, after a label's own font; handed to the engine at launch.
    // The default is the engine's (DejaVu Sans, then WenQuanYi Micro Hei).
    const std::vector<std::string>& getRenderFonts() const { return renderFonts_; }

    // Overrides; bases get a trailing "/" when they lack one. Out-of-range indexes are ignored.
    void setApiBase(int region, const std::string& base);
    // index 0: region 0; index 1: the other regions.
    void setHelpWebBase(int index, const std::string& base);
    void setSigningSuffix(const std::string& suffix) { signingSuffix_ = suffix; }
    void setFieldMarks(const std::string& marks) { fieldMarks_ = marks; }
    void setCrashReporterId(const std::string& id) { crashReporterId_ = id; }
    void setDebugTag(const std::string& tag) { debugTag_ = tag; }
    void setShareLink(const std::string& link) { shareLink_ = link; }
    void setJavaPackage(const std::string& package) { javaPackage_ = package; }
    void setRenderFonts(const std::vector<std::string>& fonts) { renderFonts_ = fonts; }

    static bool isSigningSuffix(const std::string& text);
    static bool isFieldMarks(const std::string& text);
    static bool isCrashReporterId(const std::string& text);

private:
    AppSettings();

    std::string apiBases_[kApiBaseCount];
    std::string helpWebBases_[kHelpWebBaseCount];
    std::string signingSuffix_;
    std::string fieldMarks_;
    std::string crashReporterId_;
    std::string debugTag_;
    std::string shareLink_;
    std::string javaPackage_;
    std::vector<std::string> renderFonts_;
};
