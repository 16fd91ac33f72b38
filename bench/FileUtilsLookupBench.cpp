// Name lookups through FileUtils as the app makes them once courses are open: the search paths
// "res", the writable folder and 0, 10 or 30 course folders put in front of them.
//
// BM_LookupHit: a picture found under "res", asked for again and again (every build of a layout
// asks for its pictures). BM_LookupMiss: a name no folder holds, asked for again and again (a
// localised picture that only some languages have). BM_FirstMiss: the same miss right after the
// cache was emptied: the stats a miss must make once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

std::string root;

void openCourses(int courses) {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({"res", root + "/writable/"});
    for (int i = 0; i < courses; ++i) {
        files->addSearchPath(root + "/writable/course/base/" + std::to_string(i) + "/", true);
    }
}

void BM_LookupHit(benchmark::State& state) {
    openCourses(static_cast<int>(state.range(0)));
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename("ui/Programming/run.png").empty()) state.SkipWithError("not found");
    for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("ui/Programming/run.png"));
}

void BM_LookupMiss(benchmark::State& state) {
    openCourses(static_cast<int>(state.range(0)));
    auto* files = engine::FileUtils::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("ui/Programming/run_sp.png"));
}

void BM_FirstMiss(benchmark::State& state) {
    openCourses(static_cast<int>(state.range(0)));
    auto* files = engine::FileUtils::getInstance();
    for (auto _ : state) {
        files->purgeCachedEntries();
        benchmark::DoNotOptimize(files->fullPathForFilename("ui/Programming/run_sp.png"));
    }
}

BENCHMARK(BM_LookupHit)->Arg(0)->Arg(10)->Arg(30)->MinTime(0.1);
BENCHMARK(BM_LookupMiss)->Arg(0)->Arg(10)->Arg(30)->MinTime(0.1);
BENCHMARK(BM_FirstMiss)->Arg(0)->Arg(10)->Arg(30)->MinTime(0.1);

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "orrin-lookup-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    root = dir;
    fs::create_directories(dir + "/res/ui/Programming");
    std::ofstream(dir + "/res/ui/Programming/run.png") << "png";
    for (int i = 0; i < 30; ++i) {
        const std::string course = dir + "/writable/course/base/" + std::to_string(i);
        fs::create_directories(course);
        std::ofstream(course + "/courseInfo.plist") << "<plist/>";
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir);
    files->setWritablePath(dir + "/writable/");

    std::vector<bench_support::Comparison> comparisons = {
        {"hit, no course folder", "BM_LookupHit/0", "", 100},
        {"hit, 10 course folders", "BM_LookupHit/10", "", 100},
        {"hit, 30 course folders", "BM_LookupHit/30", "", 100},
        {"miss, 10 course folders / none", "BM_LookupMiss/10", "BM_LookupMiss/0", 1.1},
        {"miss, 30 course folders / none", "BM_LookupMiss/30", "BM_LookupMiss/0", 1.1},
        {"miss / hit, 30 course folders", "BM_LookupMiss/30", "BM_LookupHit/30", 0},
        {"first miss, 30 course folders / none", "BM_FirstMiss/30", "BM_FirstMiss/0", 0},
    };
    int status = bench_support::runWithMedianRatios(argc, argv, comparisons);
    fs::remove_all(dir);
    return status;
}
