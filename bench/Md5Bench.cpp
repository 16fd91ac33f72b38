// MD5 over 64 MiB: the engine's Md5 (in memory) against coreutils md5sum reading the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crypto/Md5.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSize = 64u * 1024u * 1024u;

std::string data;
fs::path file;

void BM_Md5(benchmark::State& state) {
    std::string hex;
    for (auto _ : state) {
        engine::Md5 md5;
        md5.update(data.data(), data.size());
        hex = md5.finalHex();
        benchmark::DoNotOptimize(hex);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_Md5sumCommand(benchmark::State& state) {
    const std::string command = "md5sum '" + file.string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK(BM_Md5sumCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Both sides must agree before their speeds mean anything.
bool sameDigest() {
    std::string command = "md5sum '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[128] = {};
    bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    return read && std::string(line, 32) == engine::Md5::hexOf(data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv) {
    // tmpfs when there is one, so md5sum is not measured reading a disk.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "orrin-md5-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    file = fs::path(dir) / "data.bin";
    data.resize(kSize);
    for (size_t i = 0; i < kSize; ++i) data[i] = static_cast<char>((i * 2654435761u) >> 24);
    std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!sameDigest()) {
        std::fprintf(stderr, "md5sum and engine::Md5 disagree\n");
        fs::remove_all(dir);
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(dir);
    return 0;
}
