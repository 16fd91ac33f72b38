// Course packages come from the server: whatever the bytes, extraction stays inside the zip's
// folder and never crashes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/KelTool.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder for the run, removed when the process exits. Its name is fixed: paths are
// compared while extracting, and libFuzzer learns from compared bytes.
struct Scratch {
    fs::path root = fs::temp_directory_path() / "orrin-fuzz-zip";
    Scratch() {
        fs::remove_all(root);
        fs::create_directories(root / "box" / "in");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    const fs::path& root = scratch.root;
    const fs::path box = root / "box";
    const fs::path folder = box / "in";
    const fs::path zip = folder / "pack.zip";
    std::ofstream(zip, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    (void)KelTool::unCompress(zip.string(), "");

    // Nothing may appear beside the extraction folder or above it.
    size_t inRoot = 0, inBox = 0;
    for (const auto& e : fs::directory_iterator(root)) inRoot += e.path().filename() == "box" ? 1 : 100;
    for (const auto& e : fs::directory_iterator(box)) inBox += e.path().filename() == "in" ? 1 : 100;
    if (inRoot != 1 || inBox != 1) __builtin_trap();

    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    return 0;
}
