// What syncing costs a write of the key-value store: UserDefault's write (temporary file synced,
// renamed, folder synced) against the same bytes written and renamed without any sync, and
// against the file sync alone (the folder sync is what a save needs to outlive a power cut). Store
// sizes of 16, 256 and 4096 keys. Runs on the temporary folder's disk, not in memory, since a sync
// there costs nothing. At the end: the median, over interleaved repetitions, of each pair's ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

std::string folder;

engine::ValueMap storeOf(int keys) {
    engine::ValueMap values;
    for (int i = 0; i < keys; ++i) values["key" + std::to_string(i)] = engine::Value("value of key " + std::to_string(i));
    return values;
}

// A fresh store of `keys` entries in its own folder, as UserDefault reads it.
std::string prepare(int keys) {
    const std::string dir = folder + std::to_string(keys) + "/";
    fs::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::FileUtils::getInstance()->writeValueMapToFile(storeOf(keys), dir + engine::UserDefault::kFileName);
    engine::UserDefault::getInstance()->reset();
    return dir;
}

// The baseline writes: the store's text to a temporary file and renamed, synced as asked.
void writeRenamed(const std::string& path, const std::string& text, bool syncFile) {
    const std::string temp = path + ".bench";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    if (syncFile && ::fsync(fd) != 0) std::abort();
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) std::abort();
}

void BM_StoreWrite(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    auto* store = engine::UserDefault::getInstance();
    int i = 0;
    for (auto _ : state) store->setIntegerForKey("counter", ++i);
}

void baseline(benchmark::State& state, bool syncFile) {
    const std::string dir = prepare(static_cast<int>(state.range(0)));
    engine::ValueMap values = storeOf(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        values["counter"] = engine::Value(++i);
        std::string text;
        engine::Plist::write(values, text);
        writeRenamed(dir + engine::UserDefault::kFileName, text, syncFile);
    }
}

void BM_UnsyncedWrite(benchmark::State& state) { baseline(state, false); }
void BM_FileSyncedWrite(benchmark::State& state) { baseline(state, true); }

BENCHMARK(BM_StoreWrite)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnsyncedWrite)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileSyncedWrite)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each repetition's time, by benchmark, size and repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            times_[run.run_name.function_name][run.run_name.args][run.repetition_index] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median over the repetitions of a's time over b's, size by size.
    void printRatio(const std::string& a, const std::string& b) const {
        auto first = times_.find(a);
        auto second = times_.find(b);
        if (first == times_.end() || second == times_.end()) return;
        for (const auto& [size, repetitions] : first->second) {
            auto other = second->second.find(size);
            if (other == second->second.end()) continue;
            std::vector<double> ratios;
            for (const auto& [index, time] : repetitions) {
                auto paired = other->second.find(index);
                if (paired != other->second.end() && paired->second > 0) ratios.push_back(time / paired->second);
            }
            if (ratios.empty()) continue;
            std::sort(ratios.begin(), ratios.end());
            std::printf("%s / %s, %s keys: median ratio %.2f over %zu repetitions\n", a.c_str(), b.c_str(),
                        size.c_str(), ratios[ratios.size() / 2], ratios.size());
        }
    }

private:
    std::map<std::string, std::map<std::string, std::map<int64_t, double>>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "orrin-storewrite-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    folder = dir + "/";
    engine::LogSink::getInstance()->toMemory(0);

    // Interleaved repetitions unless the caller says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (argc == 1) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_StoreWrite", "BM_UnsyncedWrite");
    reporter.printRatio("BM_StoreWrite", "BM_FileSyncedWrite");
    benchmark::Shutdown();
    fs::remove_all(dir);
    return 0;
}
