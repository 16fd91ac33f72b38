// 100 MB from a loopback cpp-httplib server: the engine Downloader against the curl command line.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Director.h"
#include "engine/network/Downloader.h"

namespace fs = std::filesystem;

namespace {

// Times two clients fetching the same 100,000,000-byte body over loopback HTTP and writing it to
// disk. main generates the body, starts the server on its own thread and publishes the fixture
// pointer; both benchmarks take the URL and target folder from it, so they can run only after that
// setup.
constexpr size_t kFileSize = 100u * 1000u * 1000u;
constexpr size_t kPiece = 1u << 20;

struct Fixture {
    fs::path dir;
    std::string body;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/file.bin"; }
};

// Points at a local of main, so it is valid only while main is running the benchmarks.
Fixture* fixture = nullptr;

void BM_Downloader(benchmark::State& state) {
    const std::string target = (fixture->dir / "engine.bin").string();
    for (auto _ : state) {
        engine::Downloader downloader;
        // An error sets done but leaves ok false, so the wait loop ends in either case and the
        // check after it can tell the two apart.
        bool done = false, ok = false;
        int64_t progressCalls = 0;
        downloader.onFileTaskSuccess = [&](const engine::DownloadTask&) { done = ok = true; };
        downloader.onTaskError = [&](const engine::DownloadTask&, int, int, const std::string& text) {
            done = true;
            std::fprintf(stderr, "download failed: %s\n", text.c_str());
        };
        downloader.onTaskProgress = [&](const engine::DownloadTask&, int64_t, int64_t, int64_t) { ++progressCalls; };
        downloader.createDownloadFileTask(fixture->url(), target);
        // The app's frame loop, stepped as fast as it goes.
        while (!done) {
            // Each step is told that 1/60 s has passed, whatever the real time; the short sleep
            // keeps the loop from spinning on a core.
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // ok is tested first because file_size throws when the file does not exist.
        if (!ok || fs::file_size(target) != kFileSize) state.SkipWithError("download failed");
        // Assigned anew on each pass, so the report shows the count of the last download.
        state.counters["progress_calls"] = static_cast<double>(progressCalls);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// The time includes starting a shell and the curl process. Without -f, curl also exits with 0 on
// an HTTP error status, so the size check is what catches a wrong body.
void BM_CurlCommand(benchmark::State& state) {
    const std::string target = (fixture->dir / "curl.bin").string();
    const std::string command = "curl -s -o '" + target + "' '" + fixture->url() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0 || fs::file_size(target) != kFileSize) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// Wall time is used because the transfer happens largely outside the benchmark thread's own CPU
// time, in a child process for curl.
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Downloader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    Fixture f;
    std::string dir = (fs::temp_directory_path() / "orrin-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    f.dir = dir;
    f.body.resize(kFileSize);
    // Keeps bits 24 to 31 of the product, giving a repeatable pattern: byte 1 is 158 and byte 2 is
    // 60.
    for (size_t i = 0; i < kFileSize; ++i) f.body[i] = static_cast<char>((i * 2654435761u) >> 24);
    // Served from memory in large pieces, so the server side costs the same for both clients.
    f.server.Get("/file.bin", [&f](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kFileSize, "application/octet-stream",
                                 [&f](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // Caps one call at 1,048,576 bytes; the provider is called
                                     // again with a later offset until the body is sent, 96 calls
                                     // for a full download.
                                     size_t n = length < kPiece ? length : kPiece;
                                     return sink.write(f.body.data() + offset, n);
                                 });
    });
    // The system picks a free port. Binding before the thread starts means the port is known by
    // the time url() is used.
    f.port = f.server.bind_to_any_port("127.0.0.1");
    f.thread = std::thread([&f] { f.server.listen_after_bind(); });
    while (!f.server.is_running()) std::this_thread::yield();
    fixture = &f;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // stop makes listen_after_bind return; joining first would wait forever.
    f.server.stop();
    f.thread.join();
    fs::remove_all(f.dir);
    return 0;
}
