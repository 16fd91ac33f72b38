// Course packages come from the server and the app can be killed at any moment: whatever the
// bytes, and wherever a kill falls (in the install, then once more in the recovery at the next
// start) or a step the disk refuses, the installed courses end up the old ones whole or the new
// ones whole, with no staging left behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/PackageInstall.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;
using Step = PackageInstall::Step;

namespace {

// Kill points tried per input; longer packages are sampled evenly.
constexpr int kMaxKills = 32;

// Its name is fixed, since libFuzzer learns from the bytes of compared paths too; the CI fuzz check
// puts the temporary folder in memory.
struct Scratch {
    std::string writable = (fs::temp_directory_path() / "orrin-fuzz-install").string() + "/";
    Scratch() {
        std::error_code ec;
        fs::remove_all(writable, ec);
        fs::create_directories(writable);
        engine::FileUtils::getInstance()->setWritablePath(writable);
        engine::LogSink::getInstance()->toMemory(0);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(writable, ec);
    }
};

void put(const std::string& path, const char* data, size_t size) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

// Courses 7 and 8 installed, and the package for course 7 beside them.
void installedCourses(const std::string& writable, const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(writable, ec);
    put(writable + "course/base/7/old.txt", "old", 3);
    put(writable + "course/base/7/video/clip.bin", "old clip", 8);
    put(writable + "course/base/8/keep.txt", "course 8", 8);
    put(writable + "course/base/7.zip", reinterpret_cast<const char*>(data), size);
}

// Every path under the writable folder with its bytes ("/" for a folder); false when staging is left.
bool snapshot(const std::string& writable, std::map<std::string, std::string>& out) {
    out.clear();
    if (fs::exists(PackageInstall::stagingRoot())) return false;
    for (const auto& e : fs::recursive_directory_iterator(writable)) {
        std::string& bytes = out[e.path().string().substr(writable.size())];
        if (e.is_directory()) {
            bytes = "/";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return true;
}

PackageInstall::StepGate meetAt(int step, Step event, int& asked) {
    asked = 0;
    return [step, event, &asked] { return asked++ == step ? event : Step::Go; };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    const std::string& writable = scratch.writable;
    const std::string base = writable + "course/base/";
    std::map<std::string, std::string> before, after, now;

    installedCourses(writable, data, size);
    if (!snapshot(writable, before)) __builtin_trap();
    int steps = 0;
    const bool installed = PackageInstall::install(base + "7.zip", base, meetAt(-1, Step::Go, steps));
    if (!snapshot(writable, after) || (!installed && after != before)) __builtin_trap();

    const int stride = steps / kMaxKills + 1;
    for (int at = 0; at < steps; at += stride) {
        int asked = 0;
        installedCourses(writable, data, size);
        PackageInstall::install(base + "7.zip", base, meetAt(at, Step::Kill, asked));
        PackageInstall::recover(meetAt(at % 3, Step::Kill, asked));
        PackageInstall::recover();
        if (!snapshot(writable, now) || (now != before && now != after)) __builtin_trap();

        installedCourses(writable, data, size);
        const bool done = PackageInstall::install(base + "7.zip", base, meetAt(at, Step::Fail, asked));
        PackageInstall::recover();
        if (!snapshot(writable, now) || now != (done ? after : before)) __builtin_trap();
    }
    return 0;
}
