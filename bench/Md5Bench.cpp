// MD5 over 1, 8 and 64 MiB, like for like. From a file: the engine reading it through FileUtils and
// digesting it with engine::Md5, against coreutils md5sum reading the same file (both from a tmpfs
// when there is one). In memory: engine::Md5 against a bare one-shot EVP digest of the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crypto/Md5.h"
#include "engine/platform/FileUtils.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

// main() writes one data file for each of these sizes before any benchmark runs. The largest must
// stay last, because main() sizes the shared buffer from kSizes[2].
const int kSizes[] = {1, 8, 64};  // MiB

std::string data;  // the largest; smaller sizes digest its beginning
fs::path folder;

// main() writes through this name and the file benchmarks read through it, so both agree on the
// path. It needs `folder` to be set first.
std::string fileOf(int64_t mib) { return (folder / ("data_" + std::to_string(mib) + ".bin")).string(); }
// Shifting by 20 turns MiB into bytes: 8 gives 8,388,608.
size_t bytesOf(const benchmark::State& state) { return static_cast<size_t>(state.range(0)) << 20; }

void BM_Md5OfFile(benchmark::State& state) {
    const std::string path = fileOf(state.range(0));
    for (auto _ : state) {
        engine::FileUtils::Data bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
        engine::Md5 md5;
        md5.update(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(md5.finalHex());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesOf(state)));
}

// std::system() starts a shell that runs md5sum, so every iteration also pays for starting
// processes. That fixed cost weighs most at 1 MiB and fades towards 64 MiB.
void BM_Md5sumCommand(benchmark::State& state) {
    const std::string command = "md5sum '" + fileOf(state.range(0)) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesOf(state)));
}

void BM_Md5InMemory(benchmark::State& state) {
    const size_t size = bytesOf(state);
    for (auto _ : state) {
        engine::Md5 md5;
        md5.update(data.data(), size);
        benchmark::DoNotOptimize(md5.finalHex());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// EVP_Digest sets up, feeds and finishes the digest in one call and leaves raw bytes, while the
// engine's side also pays for finalHex().
void BM_BareEvpInMemory(benchmark::State& state) {
    const size_t size = bytesOf(state);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        if (EVP_Digest(data.data(), size, digest, &length, EVP_md5(), nullptr) != 1) state.SkipWithError("EVP failed");
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// md5sum works in a child process, whose CPU time the benchmark's own process clock leaves out, so
// wall time is what counts on both sides. The arguments must stay within kSizes: other sizes have
// no file, and a larger one would run past the end of `data`.
BENCHMARK(BM_Md5sumCommand)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_Md5OfFile)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_BareEvpInMemory)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_Md5InMemory)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);

// Both sides must agree before their speeds mean anything.
bool sameDigest(int mib) {
    // md5sum prints 32 hex digits before the file name, so the first 32 characters of the line are
    // the digest. If nothing could be read, `read` is false and the comparison is not reached.
    std::string command = "md5sum '" + fileOf(mib) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[128] = {};
    bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    return read && std::string(line, 32) == engine::Md5::hexOf(data.data(), static_cast<size_t>(mib) << 20);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / "orrin-md5-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so `dir` holds the real name only after this call, and
    // `folder` is set from it afterwards.
    if (!mkdtemp(dir.data())) return 1;
    folder = dir;
    data.resize(static_cast<size_t>(kSizes[2]) << 20);
    // Keeps bits 24 to 31 of the product, so the bytes vary but are the same on every run: i = 1
    // gives 158.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 2654435761u) >> 24);
    for (int mib : kSizes) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before md5sum opens it.
        std::ofstream(fileOf(mib), std::ios::binary).write(data.data(), static_cast<std::streamsize>(mib) << 20);
        if (!sameDigest(mib)) {
            std::fprintf(stderr, "md5sum and engine::Md5 disagree\n");
            fs::remove_all(dir);
            return 1;
        }
    }
    std::vector<bench_support::Comparison> comparisons;
    for (int mib : kSizes) {
        const std::string m = std::to_string(mib);
        comparisons.push_back({"file: engine / md5sum, " + m + " MiB", "BM_Md5OfFile/" + m, "BM_Md5sumCommand/" + m, 0});
        comparisons.push_back({"memory: engine / bare EVP, " + m + " MiB", "BM_Md5InMemory/" + m,
                               "BM_BareEvpInMemory/" + m, 0});
    }
    int status = bench_support::runWithMedianRatios(argc, argv, comparisons);
    fs::remove_all(dir);
    return status;
}
