// A course package installed as a download installs it (the entries checked to lie under the
// course's folder, unpacked into a staging folder, swapped in) against KelTool::unCompress
// unpacking the same zip beside itself, on the same file system with warm caches: 2 MB in 50
// entries and 20 MB in 500 entries. The course's folder is removed between runs, untimed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/KelTool.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "net/KelDownLoader.h"
#include "sim/server/CourseFixture.h"
#include "sim/server/ZipWriter.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

std::string base;  // "<writable>course/base/"

// The zip of `entries` files of noise under "3/" (2 MB in all for 50, 20 MB for 500), in folders of 20.
std::string zipFor(int64_t entries) {
    static std::string zips[2];
    std::string& zip = zips[entries > 100 ? 1 : 0];
    if (zip.empty()) {
        const size_t each = static_cast<size_t>(entries > 100 ? 20 : 2) * 1024 * 1024 / static_cast<size_t>(entries);
        std::vector<sim::ZipWriter::Entry> files = {{"3/", ""}};
        for (int64_t i = 0; i < entries; ++i) {
            files.push_back({"3/part" + std::to_string(i / 20) + "/file" + std::to_string(i) + ".bin",
                             sim::CourseFixture::noise(each, static_cast<unsigned>(i))});
        }
        zip = sim::ZipWriter::bytes(files);
    }
    return zip;
}

void setUp(int64_t entries) {
    if (base.empty()) {
        engine::LogSink::getInstance()->toMemory(0);
        const fs::path tmp = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string dir = (tmp / "orrin-package-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        engine::FileUtils::getInstance()->setWritablePath(dir + "/");
        base = dir + "/course/base/";
        std::atexit([] { fs::remove_all(fs::path(base).parent_path().parent_path()); });
    }
    fs::create_directories(base);
    const std::string zip = zipFor(entries);
    engine::FileUtils::getInstance()->writeDataToFile(zip.data(), zip.size(), base + "3.zip");
}

void BM_UnpackPackage(benchmark::State& state) {
    setUp(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(base + "3");
        state.ResumeTiming();
        if (!KelDownLoader::unpackPackage(base + "3.zip", 3)) state.SkipWithError("not installed");
    }
}

void BM_UnCompress(benchmark::State& state) {
    setUp(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(base + "3");
        state.ResumeTiming();
        if (!KelTool::unCompress(base + "3.zip", "")) state.SkipWithError("not unpacked");
    }
}

}  // namespace

BENCHMARK(BM_UnpackPackage)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnCompress)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    for (const char* n : {"50", "500"}) {
        comparisons.push_back({std::string("install / unCompress, entries ") + n, std::string("BM_UnpackPackage/") + n,
                               std::string("BM_UnCompress/") + n, 1.2});
    }
    // The same on the thread's CPU time (its system calls included), which the waits of a loaded
    // machine leave out.
    for (const char* n : {"50", "500"}) {
        comparisons.push_back({std::string("same, CPU time, entries ") + n, std::string("BM_UnpackPackage/") + n,
                               std::string("BM_UnCompress/") + n, 1.2, true});
    }
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
