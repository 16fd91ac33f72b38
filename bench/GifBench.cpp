// Animated GIF sprites.
//
// BM_GifInit: CacheGifData's init of a GIF held in memory (every frame decoded with giflib's
// record calls, composed, turned into a texture and a sprite frame), the sprite's destruction left
// out of the time. BM_GifSlurp is the baseline: giflib alone opening, slurping and closing the
// same bytes. Arguments: the screen width (the height is three quarters of it) and the frame count,
// so the growth in frames x pixels shows.
//
// BM_GifUpdate: one updateGif step of a 100-frame sprite (a frame search over its delays);
// BM_GifUpdatePlain walks 100 plain delays the same way.
//
// The run prints, per case, the median over the repetitions of each repetition's ratio to its
// baseline, and checks that a second sprite of a file makes no texture.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/renderer/TextureCache.h"
#include "MedianRatioReporter.h"
#include "support/GifWriter.h"
#include "ui/CacheGifData.h"

namespace {

using testing_support::GifWriter;

const std::vector<uint8_t>& gifBytes(int width, int frames) {
    static std::map<std::pair<int, int>, std::vector<uint8_t>> made;
    auto& bytes = made[{width, frames}];
    if (bytes.empty()) bytes = GifWriter::encode(GifWriter::animation(width, width * 3 / 4, frames));
    return bytes;
}

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

int readMemory(GifFileType* gif, GifByteType* dst, int n) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const size_t count = std::min(static_cast<size_t>(n), reader->bytes->size() - reader->at);
    std::memcpy(dst, reader->bytes->data() + reader->at, count);
    reader->at += count;
    return static_cast<int>(count);
}

void BM_GifSlurp(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = gifBytes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        Reader reader{&bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&reader, readMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib refused the file");
        benchmark::DoNotOptimize(gif->ImageCount);
        DGifCloseFile(gif, &error);
    }
}

void BM_GifInit(benchmark::State& state) {
    engine::LogSink::getInstance()->toMemory(0);
    const std::vector<uint8_t>& bytes = gifBytes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto* gif = new CacheGifData();
        if (!gif->initWithData("/bench/tip.gif", bytes.data(), bytes.size())) state.SkipWithError("init refused the file");
        state.PauseTiming();
        gif->release();
        state.ResumeTiming();
    }
    const double pixels = static_cast<double>(state.range(0)) * static_cast<double>(state.range(0) * 3 / 4);
    state.counters["ns_per_frame_pixel"] = benchmark::Counter(
        pixels * static_cast<double>(state.range(1)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void gifCases(benchmark::internal::Benchmark* b) {
    for (int width : {240, 480}) {
        for (int frames : {10, 50, 100}) b->Args({width, frames});
    }
    b->Unit(benchmark::kMillisecond)->Repetitions(7);
}
BENCHMARK(BM_GifSlurp)->Apply(gifCases);
BENCHMARK(BM_GifInit)->Apply(gifCases);

void BM_GifUpdate(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = gifBytes(16, 100);
    auto* gif = new CacheGifData();
    if (!gif->initWithData("/bench/update.gif", bytes.data(), bytes.size())) state.SkipWithError("init refused the file");
    for (auto _ : state) {
        gif->updateGif(17);
        benchmark::DoNotOptimize(gif->getShownIndex());
    }
    gif->release();
}
BENCHMARK(BM_GifUpdate)->Unit(benchmark::kNanosecond)->Repetitions(7);

void BM_GifUpdatePlain(benchmark::State& state) {
    std::vector<int> delays(100);
    for (int i = 0; i < 100; ++i) delays[static_cast<size_t>(i)] = 40 + (i % 3) * 10;
    int64_t total = 0;
    for (int d : delays) total += d;
    int64_t position = 0;
    int shown = -1;
    for (auto _ : state) {
        position += 17;
        if (position > total) position = (position - 1) % total + 1;
        int64_t sum = 0;
        for (size_t i = 0; i < delays.size(); ++i) {
            sum += delays[i];
            if (sum >= position) {
                shown = static_cast<int>(i);
                break;
            }
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_GifUpdatePlain)->Unit(benchmark::kNanosecond)->Repetitions(7);

// A second sprite of a file finds its frames cached and makes no texture.
void checkSharing() {
    const std::vector<uint8_t>& bytes = gifBytes(480, 10);
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    auto* first = new CacheGifData();
    first->initWithData("/bench/shared.gif", bytes.data(), bytes.size());
    const size_t made = textures->count();
    auto* second = new CacheGifData();
    second->initWithData("/bench/shared.gif", bytes.data(), bytes.size());
    std::printf("textures made by a first sprite: %zu, by a second sprite of the same file: %zu\n", made,
                textures->count() - made);
    second->release();
    first->release();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<MedianRatioReporter::Pair> pairs;
    for (int width : {240, 480}) {
        for (int frames : {10, 50, 100}) {
            const std::string args = "/" + std::to_string(width) + "/" + std::to_string(frames) + "/repeats:7";
            pairs.push_back({std::to_string(width) + "x" + std::to_string(width * 3 / 4) + ", " + std::to_string(frames) +
                                 " frames (ms)",
                             "BM_GifInit" + args, "BM_GifSlurp" + args});
        }
    }
    pairs.push_back({"updateGif, 100 frames (ns)", "BM_GifUpdate/repeats:7", "BM_GifUpdatePlain/repeats:7"});
    MedianRatioReporter reporter("init against slurp", pairs);
    return MedianRatioReporter::run(argc, argv, reporter, [] {
        engine::LogSink::getInstance()->toMemory(0);
        checkSharing();
    });
}
