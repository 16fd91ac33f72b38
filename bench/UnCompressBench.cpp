// A 50 MB course package with about 1,000 entries: KelTool::unCompress against the system unzip
// extracting the same file into the same tmpfs folder, both with warm caches.
#include <benchmark/benchmark.h>
#include <minizip/zip.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/KelTool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 20;
constexpr int kPictures = 800;       // incompressible, like the pictures and videos of a course
constexpr int kPictureSize = 60 * 1024;
constexpr int kTexts = 180;          // plists and JSON
constexpr int kTextSize = 24 * 1024;

fs::path root;      // holds the two target folders
fs::path ownDir;    // unCompress extracts beside the zip
fs::path unzipDir;
std::string zipName = "package.zip";
int64_t zipBytes = 0;

bool addEntry(zipFile zip, const std::string& name, const std::string& data) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
        return false;
    }
    bool ok = zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

bool makePackage(const fs::path& path) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    std::mt19937 random(2048);
    const char* words[] = {"motor", "speed", "colour", "module", "step", "build", "id", "name", "</key>", "<string>"};
    bool ok = true;
    for (int f = 0; f < kFolders && ok; ++f) ok = addEntry(zip, "course/part" + std::to_string(f) + "/", "");
    for (int i = 0; i < kPictures && ok; ++i) {
        std::string data(kPictureSize, '\0');
        for (char& c : data) c = static_cast<char>(random());
        ok = addEntry(zip, "course/part" + std::to_string(i % kFolders) + "/pic_" + std::to_string(i) + ".png", data);
    }
    for (int i = 0; i < kTexts && ok; ++i) {
        std::string data;
        while (data.size() < kTextSize) data += std::string(words[random() % 10]) + std::to_string(random() % 100) + " ";
        ok = addEntry(zip, "course/part" + std::to_string(i % kFolders) + "/info_" + std::to_string(i) + ".plist", data);
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Empties a target folder, keeping the package.
void clear(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename() != zipName) fs::remove_all(e.path());
    }
}

void BM_KelToolUnCompress(benchmark::State& state) {
    const std::string zip = (ownDir / zipName).string();
    for (auto _ : state) {
        state.PauseTiming();
        clear(ownDir);
        state.ResumeTiming();
        if (!KelTool::unCompress(zip, "")) state.SkipWithError("unCompress failed");
    }
    state.SetBytesProcessed(state.iterations() * zipBytes);
}

void BM_UnzipCommand(benchmark::State& state) {
    const std::string command = "unzip -qq -o '" + (unzipDir / zipName).string() + "' -d '" + unzipDir.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        clear(unzipDir);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * zipBytes);
}

BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_KelToolUnCompress)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Both must write the same files before their speeds mean anything.
bool sameTrees() {
    clear(ownDir);
    clear(unzipDir);
    const std::string command = "unzip -qq -o '" + (unzipDir / zipName).string() + "' -d '" + unzipDir.string() + "'";
    if (!KelTool::unCompress((ownDir / zipName).string(), "") || std::system(command.c_str()) != 0) return false;
    return std::system(("diff -r -q '" + ownDir.string() + "' '" + unzipDir.string() + "' > /dev/null").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::system("command -v unzip > /dev/null") != 0) {
        std::fprintf(stderr, "unzip is not installed\n");
        return 1;
    }
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "orrin-unzip-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    root = dir;
    ownDir = root / "own";
    unzipDir = root / "unzip";
    fs::create_directories(ownDir);
    fs::create_directories(unzipDir);
    if (!makePackage(ownDir / zipName)) {
        std::fprintf(stderr, "could not write the package\n");
        fs::remove_all(root);
        return 1;
    }
    fs::copy_file(ownDir / zipName, unzipDir / zipName);
    zipBytes = static_cast<int64_t>(fs::file_size(ownDir / zipName));
    std::printf("package: %.1f MB, %d entries\n", zipBytes / 1e6, kFolders + kPictures + kTexts);
    if (!sameTrees()) {
        std::fprintf(stderr, "unCompress and unzip disagree\n");
        fs::remove_all(root);
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(root);
    return 0;
}
