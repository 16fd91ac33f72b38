// Course packages unpacked by KelTool::unCompress against the system unzip extracting the same file
// into a folder of the same tmpfs, both with warm caches. Three packages: 1,000 and 10,000 small
// entries (plists and JSON of 2 KiB in 20 and 100 folders), where the cost per entry shows, and a
// 50 MB package of about 1,000 entries, mostly incompressible pictures, where the bytes do.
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
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

// The fixed recipe of a package; sizes are in bytes before compression.
struct Contents {
    const char* name;
    int folders;
    int pictures;  // incompressible, like the pictures and videos of a course
    int pictureSize;
    int texts;  // plists and JSON
    int textSize;
};

// Adds to the recipe what is known only at run time. main fills in the folders and the size before
// a benchmark reads them.
struct Package : Contents {
    explicit Package(const Contents& c) : Contents(c) {}
    fs::path ownDir;  // unCompress extracts beside the zip
    fs::path unzipDir;
    // Size of the zip itself, not of the files it unpacks to.
    int64_t bytes = 0;
    // Folders count too, since each has an entry of its own: small_1k has 20 + 0 + 980 = 1000.
    int entries() const { return folders + pictures + texts; }
};

// The index here is the benchmark argument, so the order and number of rows must agree with
// DenseRange(0, 2) and with the index main gives an aim to. The last row holds 800 pictures of
// 61,440 bytes, about 49 MB.
Package packages[] = {
    Package({"small_1k", 20, 0, 0, 980, 2 * 1024}),
    Package({"small_10k", 100, 0, 0, 9900, 2 * 1024}),
    Package({"pictures_50MB", 20, 800, 60 * 1024, 180, 24 * 1024}),
};

const std::string zipName = "package.zip";
fs::path root;

bool addEntry(zipFile zip, const std::string& name, const std::string& data) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
        return false;
    }
    bool ok = zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    // The close comes first in the condition so that the entry is closed even when the write
    // failed.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

bool makePackage(const Package& p, const fs::path& path) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    // A fixed seed, so repeated runs of one build measure the same contents.
    std::mt19937 random(2048);
    const char* words[] = {"motor", "speed", "colour", "module", "step", "build", "id", "name", "</key>", "<string>"};
    // Spreads files over the folders in turn: with 20 folders, file 23 goes to course/part3/.
    auto folder = [&](int i) { return "course/part" + std::to_string(i % p.folders) + "/"; };
    bool ok = true;
    // An entry with no data whose name ends in a slash stands for a folder. These come before the
    // files inside them.
    for (int f = 0; f < p.folders && ok; ++f) ok = addEntry(zip, folder(f), "");
    for (int i = 0; i < p.pictures && ok; ++i) {
        std::string data(static_cast<size_t>(p.pictureSize), '\0');
        for (char& c : data) c = static_cast<char>(random());
        ok = addEntry(zip, folder(i) + "pic_" + std::to_string(i) + ".png", data);
    }
    for (int i = 0; i < p.texts && ok; ++i) {
        std::string data;
        // Whole words are added until the size is reached, so a text can run over by up to 10
        // bytes. The few repeated words make it compress well, unlike the pictures.
        while (data.size() < static_cast<size_t>(p.textSize)) {
            data += std::string(words[random() % 10]) + std::to_string(random() % 100) + " ";
        }
        ok = addEntry(zip, folder(i) + "info_" + std::to_string(i) + ".plist", data);
    }
    // Closing comes first here as well, so the archive is finished and its handle released after a
    // failed entry.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Empties a target folder, keeping the package.
void clear(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename() != zipName) fs::remove_all(e.path());
    }
}

std::string unzipCommand(const Package& p) {
    // -o overwrites without asking, as a prompt would stall the run, and -qq keeps the file list
    // out of the report.
    return "unzip -qq -o '" + (p.unzipDir / zipName).string() + "' -d '" + p.unzipDir.string() + "'";
}

void BM_KelToolUnCompress(benchmark::State& state) {
    const Package& p = packages[state.range(0)];
    const std::string zip = (p.ownDir / zipName).string();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the clock stopped: deleting is not timed, and each pass creates its files
        // anew instead of overwriting them.
        clear(p.ownDir);
        state.ResumeTiming();
        if (!KelTool::unCompress(zip, "")) state.SkipWithError("unCompress failed");
    }
    // The rate counts compressed bytes, in both benchmarks, so the two can be compared with each
    // other but do not give the speed of writing files.
    state.SetBytesProcessed(state.iterations() * p.bytes);
    state.counters["entries"] = p.entries();
}

void BM_UnzipCommand(benchmark::State& state) {
    const Package& p = packages[state.range(0)];
    const std::string command = unzipCommand(p);
    for (auto _ : state) {
        state.PauseTiming();
        clear(p.unzipDir);
        state.ResumeTiming();
        // The time includes starting the shell and unzip, which weighs most on the smallest
        // package.
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * p.bytes);
    state.counters["entries"] = p.entries();
}

// Wall-clock time is needed because unzip works in a child process, whose processor time is not
// counted as this one's.
BENCHMARK(BM_UnzipCommand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
BENCHMARK(BM_KelToolUnCompress)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);

// Both must write the same files before their speeds mean anything.
bool sameTrees(const Package& p) {
    clear(p.ownDir);
    clear(p.unzipDir);
    if (!KelTool::unCompress((p.ownDir / zipName).string(), "") || std::system(unzipCommand(p).c_str()) != 0) {
        return false;
    }
    return std::system(("diff -r -q '" + p.ownDir.string() + "' '" + p.unzipDir.string() + "' > /dev/null").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::system("command -v unzip > /dev/null") != 0) {
        std::fprintf(stderr, "unzip is not installed\n");
        return 1;
    }
    // /dev/shm is memory-backed on Linux, which keeps the disk out of the figures; elsewhere the
    // temporary folder has to do.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "orrin-unzip-XXXXXX").string();
    // mkdtemp replaces the X's in place, so dir holds the real name afterwards. From here on, each
    // early return removes root first.
    if (!mkdtemp(dir.data())) return 1;
    root = dir;
    std::vector<bench_support::Comparison> comparisons;
    for (size_t i = 0; i < std::size(packages); ++i) {
        // A reference, since the benchmarks later read these paths and sizes from the table
        // itself.
        Package& p = packages[i];
        p.ownDir = root / p.name / "own";
        p.unzipDir = root / p.name / "unzip";
        fs::create_directories(p.ownDir);
        fs::create_directories(p.unzipDir);
        if (!makePackage(p, p.ownDir / zipName)) {
            std::fprintf(stderr, "could not write the package\n");
            fs::remove_all(root);
            return 1;
        }
        // A copy, not a second build, so both tools read the same bytes.
        fs::copy_file(p.ownDir / zipName, p.unzipDir / zipName);
        p.bytes = static_cast<int64_t>(fs::file_size(p.ownDir / zipName));
        std::printf("package %zu (%s): %.1f MB, %d entries\n", i, p.name, p.bytes / 1e6, p.entries());
        if (!sameTrees(p)) {
            std::fprintf(stderr, "unCompress and unzip disagree\n");
            fs::remove_all(root);
            return 1;
        }
        const std::string arg = "/" + std::to_string(i);
        // Only small_10k has an aim, half of unzip's time; the other two ratios are for
        // information.
        comparisons.push_back({std::string("unCompress / unzip, ") + p.name, "BM_KelToolUnCompress" + arg,
                               "BM_UnzipCommand" + arg, i == 1 ? 0.5 : 0});
    }

    // The status is kept so that the folders can be removed before returning it.
    int status = bench_support::runWithMedianRatios(argc, argv, comparisons);
    fs::remove_all(root);
    return status;
}
