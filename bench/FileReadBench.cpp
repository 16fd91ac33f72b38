// Reading a whole file of 1, 8 and 64 MiB through FileUtils (getDataFromFile, getStringFromFile)
// against `cat FILE > /dev/null` on the same file, both from the page cache of a tmpfs when there
// is one. cat is started directly, without a shell in between. Short runs and many repetitions
// keep the two sides of each ratio close in time on a busy machine. The counters give the most
// memory the read had at once over the file's size: allocated through operator new
// (extra_peak_bytes), and resident (resident_peak_over_size), which also counts buffers mapped
// directly. The kernel's resident counts are exact only to a few hundred KiB, and heap blocks
// that earlier reads left resident do not count again, so the latter can fall below 0; a second
// copy of the file would show as its size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

// Bytes the program has allocated, and the most it had at once since the last reset.
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    size_t live = gLive += malloc_usable_size(p);
    for (size_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

fs::path folder;

// A size line of /proc/self/status in bytes: "VmRSS:" resident now, "VmHWM:" the most resident
// since the last resetResidentPeak.
size_t statusBytes(const char* key) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kib = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, keyLength) == 0) kib = std::strtoull(line + keyLength, nullptr, 10);
    }
    std::fclose(status);
    return kib << 10;
}
bool resetResidentPeak() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool ok = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && ok;
}

std::string fileOf(int64_t mib) { return (folder / ("data_" + std::to_string(mib) + ".bin")).string(); }

template <typename Read>
void measure(benchmark::State& state, Read read) {
    const std::string path = fileOf(state.range(0));
    const size_t size = static_cast<size_t>(state.range(0)) << 20;
    size_t most = 0;
    size_t mostResident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool resident = resetResidentPeak();
        const size_t residentBefore = resident ? statusBytes("VmRSS:") : 0;
        gPeak = gLive.load();
        const size_t before = gLive;
        state.ResumeTiming();
        if (read(path) != size) state.SkipWithError("short read");
        state.PauseTiming();
        most = std::max(most, gPeak - before);
        const size_t residentPeak = resident ? statusBytes("VmHWM:") : 0;
        if (residentPeak > residentBefore) mostResident = std::max(mostResident, residentPeak - residentBefore);
        state.ResumeTiming();
    }
    state.counters["extra_peak_bytes"] = static_cast<double>(most > size ? most - size : 0);
    state.counters["resident_peak_over_size"] = static_cast<double>(mostResident) - static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_GetDataFromFile(benchmark::State& state) {
    measure(state, [](const std::string& path) { return engine::FileUtils::getInstance()->getDataFromFile(path).size(); });
}

void BM_GetStringFromFile(benchmark::State& state) {
    measure(state, [](const std::string& path) { return engine::FileUtils::getInstance()->getStringFromFile(path).size(); });
}

// cat FILE > /dev/null
bool runCat(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char cat[] = "cat";
    std::string file = path;
    char* args[] = {cat, file.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    const bool started = posix_spawnp(&pid, "cat", &actions, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CatCommand(benchmark::State& state) {
    const std::string path = fileOf(state.range(0));
    for (auto _ : state) {
        if (!runCat(path)) state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (state.range(0) << 20)));
}

BENCHMARK(BM_CatCommand)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.05);
BENCHMARK(BM_GetDataFromFile)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.05);
BENCHMARK(BM_GetStringFromFile)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.05);

}  // namespace

int main(int argc, char** argv) {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "orrin-read-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    folder = dir;
    for (int mib : {1, 8, 64}) {
        std::string data(static_cast<size_t>(mib) << 20, '\0');
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 2654435761u) >> 24);
        std::ofstream(fileOf(mib), std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    std::vector<bench_support::Comparison> comparisons;
    for (const char* mib : {"1", "8", "64"}) {
        const std::string m = mib;
        comparisons.push_back({"getDataFromFile / cat, " + m + " MiB", "BM_GetDataFromFile/" + m, "BM_CatCommand/" + m,
                               m == "64" ? 1.1 : 0});
        comparisons.push_back({"getStringFromFile / cat, " + m + " MiB", "BM_GetStringFromFile/" + m,
                               "BM_CatCommand/" + m, m == "64" ? 1.1 : 0});
    }
    int status = bench_support::runWithMedianRatios(argc, argv, comparisons, 21);
    fs::remove_all(dir);
    return status;
}
