// A language table of 10,000 entries: CommonManager::loadingLangue (read, parse, map) against a
// bare TinyXML-2 load and parse of the same file with the same settings.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CommonManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 10000;

fs::path table;

void writeTable(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
    const char* texts[] = {"连接机器人", "Connect the robot &amp; start", "Подключите робота", "Conecta el robot",
                           "請先連接主控，再執行程式"};
    for (int i = 0; i < kEntries; ++i) {
        out << "    <string name=\"key_" << i << "\">" << texts[i % 5] << " " << i << "</string>\n";
    }
    out << "</resources>\n";
}

void BM_LoadingLangue(benchmark::State& state) {
    CommonManager* hub = CommonManager::getInstance();
    for (auto _ : state) {
        hub->loadingLangue();
    }
    if (hub->getStringByName("key_9999").empty()) state.SkipWithError("table not loaded");
}

void BM_TinyXmlParse(benchmark::State& state) {
    const std::string path = table.string();
    for (auto _ : state) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.RootElement());
    }
}

BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadingLangue)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "orrin-langue-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    table = fs::path(dir) / "res/data/ch.xml";
    writeTable(table);

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir);
    files->setSearchPaths({"res"});
    files->setWritablePath(dir + "/writable/");
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey("phoneLanguage", true);
    store->setBoolForKey("phoneRegion", true);
    store->setIntegerForKey("language", 0);
    // loadingLangue names its file on every call; keep the console out of the timing.
    std::freopen("/dev/null", "w", stderr);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(dir);
    return 0;
}
