/*
 * Provides formatted logging, a search in the node tree, request signing, small text helpers and
 * zip unpacking. The log calls all end in `_log`, which formats once and writes the text to both
 * the Android log and the engine log. Unpacking walks the archive twice through one handle: the
 * first pass collects and checks the names, the second makes folders and writes files. Small scope
 * objects close the archive, end the progress report and refresh file lookups on whichever return
 * is taken.
 */
#include "core/KelTool.h"

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/AppSettings.h"
#include "core/ZipInput.h"
#include "engine/base/Log.h"
#include "engine/base/WorkProgress.h"
#include "engine/crypto/Md5.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"

namespace {

constexpr size_t kLogBufferSize = 16384;
// A formatting error is retried with a doubled buffer; past this it is given up.
constexpr size_t kLogBufferLimit = kLogBufferSize * 8;
constexpr size_t kPieceSize = 8192;

const char kStartBanner[] = "\n----------------kel-inc log start -----------\n";
const char kEndBanner[] = "\n----------------kel-inc log end   -----------\n";

// Passing the text as an argument keeps a percent sign in it from being read as a format.
void logText(const char* text) { _kelLog("%s", text); }

void logTimeStamp() {
    using namespace std::chrono;
    // Whole seconds and the millisecond part are added separately: 5.123456 s gives 5000 + 123 =
    // 5123.
    auto since = system_clock::now().time_since_epoch();
    long long ms = duration_cast<seconds>(since).count() * 1000LL +
                   duration_cast<microseconds>(since).count() % 1000000LL / 1000LL;
    _kelLog("[%lld]", ms);
}

size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Tells a host how far an unpacking has come, by entries; ends it as failed unless told otherwise.
class UnpackProgress {
public:
    // The full path is the id, so archives with the same name in different folders are reported
    // apart; only the title uses the short name.
    UnpackProgress(const std::string& zipPath, size_t entries) : id_(zipPath), total_(static_cast<int64_t>(entries)) {
        const size_t slash = lastSeparator(zipPath);
        const std::string name = slash == std::string::npos ? zipPath : zipPath.substr(slash + 1);
        engine::WorkProgress::getInstance()->begin(id_, "unpack " + name, "entries", total_);
    }
    ~UnpackProgress() { engine::WorkProgress::getInstance()->end(id_, ok_, ok_ ? "" : "failed"); }
    UnpackProgress(const UnpackProgress&) = delete;
    UnpackProgress& operator=(const UnpackProgress&) = delete;
    void advance(size_t done) { engine::WorkProgress::getInstance()->advance(id_, static_cast<int64_t>(done), total_); }
    void succeed() { ok_ = true; }

private:
    std::string id_;
    int64_t total_;
    bool ok_ = false;
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// Name of the current entry; false when it cannot be read, is longer than the buffer allows or
// holds a NUL.
bool currentEntryName(unzFile zip, std::string& name) {
    char buffer[KelTool::kMaxEntryName + 1];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    // The length comes from the archive and may exceed the buffer, so this test must stay ahead of
    // the write of the NUL.
    if (info.size_filename > KelTool::kMaxEntryName) return false;
    buffer[info.size_filename] = '\0';
    // With a NUL inside, file calls taking C strings would see a shorter name than the one that
    // was checked.
    if (std::strlen(buffer) != info.size_filename) return false;
    name.assign(buffer, info.size_filename);
    return true;
}

// minizip cannot open an archive whose end record sits at offset 0, which is what a zip without
// entries is; such a file is recognised here instead.
bool isEmptyArchive(const std::string& path) {
    unsigned char head[22];
    FileHandle in(std::fopen(path.c_str(), "rb"));
    if (!in || std::fread(head, 1, sizeof head, in.get()) != sizeof head) return false;
    const bool endRecord = head[0] == 'P' && head[1] == 'K' && head[2] == 5 && head[3] == 6;
    const bool noEntries = head[8] == 0 && head[9] == 0 && head[10] == 0 && head[11] == 0;
    return endRecord && noEntries;
}

// Copies the open entry into `target`. A file that is already there is replaced only once the
// whole entry was read and its checksum holds, through a file beside it; a new one is written in
// place and removed when the entry turns out bad.
bool extractCurrentEntry(unzFile zip, const std::string& target, std::vector<char>& piece) {
    auto* files = engine::FileUtils::getInstance();
    std::string temporary;
    // O_EXCL makes the test for an existing file and the creation one step. A name listed twice in
    // the archive meets its own first copy here and replaces it, so the later entry wins.
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0 && errno == EEXIST) {
        temporary = target + ".unzip-part";
        out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    // The entry is still open on this return; the caller gives up as well, and closing the archive
    // closes the entry.
    if (out < 0) return false;
    const std::string& written = temporary.empty() ? target : temporary;
    bool ok = true;
    for (;;) {
        int n = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // A short write to a file only happens when the disk is full.
        if (::write(out, piece.data(), static_cast<size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    if (::close(out) != 0) ok = false;
    // A wrong checksum is only known once the entry has been read to its end.
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    if (ok && !temporary.empty() && !files->renameFile(temporary, target)) ok = false;
    // Only the file opened here is removed: the new target, or the part file beside an older one.
    if (!ok) files->removeFile(written);
    return ok;
}

// Files written here behind the file utilities' back: their lookups must look again.
struct LookupsMoved {
    ~LookupsMoved() { engine::FileUtils::getInstance()->purgeCachedEntries(); }
};

}  // namespace

void _log(const char* format, va_list args) {
    if (!format) return;
    std::string text;
    bool formatted = false;
    // The sizes tried are 16384, 32768, 65536 and 131072. Only a negative result leads to another
    // try; a message that is merely too long returns its full length, counts as formatted and
    // stays cut.
    for (size_t size = kLogBufferSize; size <= kLogBufferLimit && !formatted; size *= 2) {
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
        if (!buffer) return;
        // Formatting uses up the argument list, so each try needs its own copy.
        va_list copy;
        va_copy(copy, args);
        // The formatter gets three bytes less than the buffer; longer messages are cut.
        int n = std::vsnprintf(buffer.get(), size - 3, format, copy);
        va_end(copy);
        if (n >= 0) {
            text = buffer.get();
            formatted = true;
        }
    }
    if (!formatted) return;
    engine::AndroidLog::getInstance()->write(engine::AndroidLog::Debug, AppSettings::getInstance()->getDebugTag(),
                                             text + "\n");
    engine::log("%s", text.c_str());
}

void _kelLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    _log(format, args);
    va_end(args);
}

// Depth first: the root itself is tested, then each child's whole subtree before the next sibling.
// With duplicate names the first in that order is returned.
engine::Node* KelTool::getNodeByName(const std::string& name, engine::Node* root) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = getNodeByName(name, child)) return found;
    }
    return nullptr;
}

void KelTool::kelLog(const char* format, ...) {
    logText(kStartBanner);
    logTimeStamp();
    va_list args;
    va_start(args, format);
    _log(format, args);
    va_end(args);
    logText(kEndBanner);
}

// Opens a block for several `_kelLog` messages; the caller closes it with `kelLogEnd`.
void KelTool::kelLogStart() {
    logText(kStartBanner);
    logTimeStamp();
}

void KelTool::kelLogEnd() { logText(kEndBanner); }

// The hex MD5 of the three texts and the signing suffix, joined in this order with no separator.
// Reordering the updates changes the code.
std::string KelTool::getAuthCode(const std::string& controller, const std::string& action,
                                 const std::string& time) {
    engine::Md5 md5;
    md5.update(controller);
    md5.update(action);
    md5.update(time);
    md5.update(AppSettings::getInstance()->getSigningSuffix());
    return md5.finalHex();
}

// A buffer passed in must hold 33 bytes, 32 hex digits and the NUL. Without one a new buffer is
// allocated, which the caller frees with std::free. The digest is finished by this call.
char* KelTool::MD5End(engine::Md5* state, char* buffer) {
    if (!state) return nullptr;
    if (!buffer) {
        buffer = static_cast<char*>(std::malloc(33));
        if (!buffer) return nullptr;
    }
    std::string hex = state->finalHex();
    std::memcpy(buffer, hex.c_str(), 33);
    return buffer;
}

std::string KelTool::intToString(int value) {
    char text[16];
    std::snprintf(text, sizeof text, value <= 9 ? "0%d" : "%d", value);
    return text;
}

// Returns the folder part without its separator: "a/b/c.txt" gives "a/b". A path with no separator
// comes back unchanged.
std::string KelTool::basename(const std::string& path) {
    size_t at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(0, at);
}

// The separator follows the last byte too: 0a ff with ":" gives "0a:ff:".
std::string KelTool::hexText(const unsigned char* bytes, size_t count, const char* separator) {
    static const char kDigits[] = "0123456789abcdef";
    std::string sep = separator ? separator : "";
    std::string out;
    if (!bytes) return out;
    out.reserve(count * (2 + sep.size()));
    for (size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0f];
        out += sep;
    }
    return out;
}

bool KelTool::isSafeEntryName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return false;
    }
    size_t start = 0;
    // Compares whole components, so "a/../b" is refused while "a..b" passes. The last component
    // ends at the end of the name, which moves `start` past the size and stops the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Unpacks beside the archive: "a/b.zip" goes into "a/". The separator is kept because
// `unCompressInto` demands a folder ending in "/".
bool KelTool::unCompress(const std::string& path, const std::string& /*ignored*/) {
    size_t at = lastSeparator(path);
    if (at == std::string::npos) return false;
    return unCompressInto(path, path.substr(0, at + 1));
}

// Every entry name must begin with `under`; an empty one admits all. `reason` is filled only for
// refusals made before writing starts, so a false result from the second pass leaves it as it was.
// Such a late failure also leaves the entries already written in place.
bool KelTool::unCompressInto(const std::string& path, const std::string& folder, const std::string& under,
                             std::string* reason) {
    auto refuse = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (folder.empty() || folder.back() != '/') return false;
    auto* files = engine::FileUtils::getInstance();
    const std::string zipPath = files->getSuitableFOpen(path);
    zlib_filefunc64_def input = ZipInput::functions();
    ZipHandle zip(unzOpen2_64(zipPath.c_str(), &input));
    // An archive without entries fails to open too. It counts as success when no `under` is asked
    // for, and as a missing folder otherwise.
    if (!zip) return under.empty() ? isEmptyArchive(zipPath) : refuse(isEmptyArchive(zipPath) ? "no " + under + " folder" : "not a zip");
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return refuse("not a zip");

    // All names are checked before anything is written, so a hostile package leaves no trace.
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(global.number_entry));
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        std::string name;
        // The first entry is already current after opening, so the step to the next one starts
        // with the second.
        if ((i > 0 && unzGoToNextFile(zip.get()) != UNZ_OK) || !currentEntryName(zip.get(), name)) {
            return refuse("unreadable entry list");
        }
        // The prefix is compared as plain text: `under` "a/" accepts "a/b" but not "ab", while "a"
        // accepts both.
        if (!isSafeEntryName(name) || name.compare(0, under.size(), under) != 0) {
            engine::log("unCompress: refused entry \"%s\" of %s", name.c_str(), path.c_str());
            return refuse("entry \"" + name + "\" outside " + (under.empty() ? folder : under));
        }
        names.push_back(std::move(name));
    }
    if (names.empty()) return under.empty() ? true : refuse("no " + under + " folder");
    if (unzGoToFirstFile(zip.get()) != UNZ_OK) return false;
    // Created after the checks, so a refused archive never shows up as a started unpacking.
    UnpackProgress progress(path, names.size());

    // Declared after `progress` and therefore destroyed before it: lookups are fresh by the time
    // the end is reported, also after a failure halfway.
    LookupsMoved lookupsMoved;
    std::vector<char> piece(kPieceSize);
    std::unordered_set<std::string> madeFolders;  // known to exist
    // Expects the path without its final "/", so the entry "a/" and the parent of "a/x" share one
    // key and the folder is created once.
    auto makeFolder = [&](std::string dir) {
        if (madeFolders.count(dir)) return true;
        if (!files->createDirectory(dir)) return false;
        madeFolders.insert(std::move(dir));
        return true;
    };
    // Walks the entries in the order of the first pass, so `names[i]` belongs to the current
    // entry.
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && unzGoToNextFile(zip.get()) != UNZ_OK) return false;
        const std::string target = folder + names[i];
        if (target.back() == '/') {
            if (!makeFolder(target.substr(0, target.size() - 1))) return false;
            continue;
        }
        // An archive may list a file without listing its folder.
        if (!makeFolder(basename(target))) return false;
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return false;
        if (!extractCurrentEntry(zip.get(), target, piece)) return false;
        // Folder entries skip this call but are counted: for "a/" and "a/x" the first report is 2
        // of 2.
        progress.advance(i + 1);
    }
    progress.succeed();
    return true;
}
