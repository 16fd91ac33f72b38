// Language tables of 1,000, 10,000 and 100,000 entries: CommonManager::loadingLangue (read, parse,
// map) against a bare TinyXML-2 load and parse of the same file with the same settings. The table
// is loaded again and again, as a change of language loads tables with the same keys.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CommonManager.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

fs::path base;

// One resource root per size, each with its own res/data/ch.xml.
fs::path rootOf(int64_t entries) { return base / std::to_string(entries); }
fs::path tableOf(int64_t entries) { return rootOf(entries) / "res/data/ch.xml"; }

void writeTable(int entries) {
    const fs::path path = tableOf(entries);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
    const char* texts[] = {"连接机器人", "Connect the robot &amp; start", "Подключите робота", "Conecta el robot",
                           "請先連接主控，再執行程式"};
    for (int i = 0; i < entries; ++i) {
        out << "    <string name=\"key_" << i << "\">" << texts[i % 5] << " " << i << "</string>\n";
    }
    out << "</resources>\n";
}

void BM_LoadingLangue(benchmark::State& state) {
    engine::FileUtils::getInstance()->setResourceRoot(rootOf(state.range(0)).string());
    CommonManager* hub = CommonManager::getInstance();
    for (auto _ : state) {
        hub->loadingLangue();
    }
    if (hub->getStringByName("key_" + std::to_string(state.range(0) - 1)).empty()) state.SkipWithError("table not loaded");
}

void BM_TinyXmlParse(benchmark::State& state) {
    const std::string path = tableOf(state.range(0)).string();
    for (auto _ : state) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.RootElement());
    }
}

BENCHMARK(BM_TinyXmlParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_LoadingLangue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the program, so that neither side pays page faults for what the
    // other gave back to the system: interleaved runs would otherwise change each other's costs.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    fs::path shm = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (shm / "orrin-langue-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    base = dir;
    for (int entries : {1000, 10000, 100000}) writeTable(entries);

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(rootOf(1000).string());
    files->setSearchPaths({"res"});
    files->setWritablePath(dir + "/writable/");
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey("phoneLanguage", true);
    store->setBoolForKey("phoneRegion", true);
    store->setIntegerForKey("language", 0);
    // loadingLangue names its file on every call; keep the console out of the timing.
    engine::LogSink::getInstance()->toMemory(0);

    std::vector<bench_support::Comparison> comparisons;
    for (const char* n : {"1000", "10000", "100000"}) {
        comparisons.push_back({std::string("loadingLangue / bare parse, ") + n + " entries",
                               std::string("BM_LoadingLangue/") + n, std::string("BM_TinyXmlParse/") + n, 1.5});
    }
    int status = bench_support::runWithMedianRatios(argc, argv, comparisons);
    fs::remove_all(dir);
    return status;
}
