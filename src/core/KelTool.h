#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace engine {
class Md5;
class Node;
}  // namespace engine

// Static helpers the whole app uses: depth-first node lookup, banner-framed logging, the request auth code, two-digit
// number text and zip extraction beside the zip.
class KelTool {
public:
    static constexpr size_t kMaxEntryName = 511;  // longest zip entry name unCompress takes

    // Pre-order search from `root` (itself first, then each child's subtree in child order) for a
    // node named exactly `name`; the first met wins. Null for a null root or no match.
    static engine::Node* getNodeByName(const std::string& name, engine::Node* root);

    // Four lines through _log: start banner, "[ms]" wall-clock stamp, the message, end banner.
    static void kelLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void kelLogStart();
    static void kelLogEnd();

    // 32 lower-case hex digits of MD5(controller + action + time + signing suffix).
    static std::string getAuthCode(const std::string& controller, const std::string& action,
                                   const std::string& time);
    // Finishes `state` and writes its 32 hex digits and a NUL into `buffer`, which must hold 33
    // bytes. With no buffer, one of 33 bytes is taken with std::malloc (the caller frees it with
    // std::free); null when that fails or when there is no state.
    static char* MD5End(engine::Md5* state, char* buffer);

    // "0%d" for values up to 9 (negative ones too), else "%d".
    static std::string intToString(int value);
    // The folder part: what comes before the last "/" or "\", or the whole path without either.
    static std::string basename(const std::string& path);
    // Each byte as "%02x", followed by `separator`.
    static std::string hexText(const unsigned char* bytes, size_t count, const char* separator = "");

    // Extracts every entry of the zip at `path` into the folder holding it; the second argument is
    // not used. False when the path has no folder part, the zip cannot be read, an entry name is
    // longer than kMaxEntryName, or an entry would land outside that folder (absolute, with a drive,
    // or with a ".." component, "\" counting as a separator): such a zip is refused before anything
    // is written. Each file is written beside its target and renamed over it once complete and its
    // checksum verified, so a failed entry leaves an older file whole; entries extracted before a
    // failure stay.
    static bool unCompress(const std::string& path, const std::string& ignored);
    // The same into `folder` (ending with "/"), wherever the zip lies. With `under` ("3/"), the
    // zip must also list at least one entry, each one starting with it; `reason`, when given, says
    // why a zip was refused before anything was written.
    static bool unCompressInto(const std::string& path, const std::string& folder, const std::string& under = "",
                               std::string* reason = nullptr);

    // True when a zip entry name stays inside the folder it is extracted into.
    static bool isSafeEntryName(const std::string& name);
};

// Formats like printf into a 16384-byte buffer (longer messages are cut at 16381 characters) and
// writes the line to the Android log under the debug tag and to the engine console.
void _log(const char* format, va_list args);
void _kelLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
