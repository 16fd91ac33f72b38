// Drawing node trees in software.
//
// Sprites on a 2048 x 1536 picture: /N sprites of 128 x 128 at whole-pixel positions, half of them
// with alpha; over a full-screen opaque picture (BM_SpritesOverScreen) beside a plain loop copying
// the same rectangles (BM_CopyRects, the baseline); alone, to show the growth with their number
// (BM_Sprites) and with their size (BM_SpriteSize, 200 sprites of /S x S); turned 30 degrees,
// scaled 1.5 (bilinear) and scaled 0.3 (from halved copies) beside them.
// Text: 50 labels of 20 Latin, Cyrillic and Chinese glyphs, warm (glyphs cached) and cold (fonts
// opened and glyphs rendered afresh).
// Capture: a 1600 x 1100 node captured and saved as PNG, beside PngCodec::encode of the same pixels
// and a write (the baseline).
//
// Compare as the median ratio of interleaved repetitions, e.g.
//   RendererBench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//                 --benchmark_format=json > out.json
// and divide each repetition of a benchmark by the same repetition of its baseline.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Canvas.h"
#include "engine/renderer/FontCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/NodeRenderer.h"
#include "engine/renderer/PngCodec.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;

namespace {

// Size of the canvas and of screen.png. BM_CopyRects uses the same figures, so its buffers hold as
// many pixels as the canvas.
constexpr int kWidth = 2048;
constexpr int kHeight = 1536;

// The run's temporary directory. main fills it in before any benchmark starts, and every picture
// path is built from it.
std::string dir;

// Rows of four bytes per pixel, the fourth being alpha. The byte casts wrap at 256, which gives
// repeating ramps: at x = 100, y = 50 the bytes are 44, 250, 150, and an alpha of 300 - 256 = 44
// when asked for.
std::vector<uint8_t> pixels(int w, int h, bool alpha) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 3);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t(x + y);
            p[3] = alpha ? uint8_t((x + y) * 2) : 255;
        }
    }
    return rgba;
}

std::string writePicture(const std::string& name, int w, int h, bool alpha) {
    std::vector<uint8_t> png;
    // The temporary from pixels lives until the end of this statement, so its data is valid for
    // the whole encode call.
    engine::PngCodec::encode(pixels(w, h, alpha).data(), w, h, true, png);
    std::string path = dir + "/" + name;
    // The stream is a temporary too: it closes at the end of the statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return path;
}

// Whole-pixel places that spread over the screen.
int placeX(int i, int size) { return (i * 389) % (kWidth - size); }
// The remainder keeps a size x size square inside the picture, and size has to be smaller than the
// picture or the divisor is not positive. With size 128, sprite 6 lands at 1446 % 1408 = 38. The
// places depend on i and size alone, so BM_CopyRects can repeat them.
int placeY(int i, int size) { return (i * 241) % (kHeight - size); }

// A node tree with the canvas it is drawn on. RefPtr holds its own reference to the root, so the
// tree does not depend on the autorelease pool.
struct Scene {
    engine::RefPtr<engine::Node> root;
    engine::Canvas canvas{kWidth, kHeight};
};

// N sprites of size x size (picture size / 128 scale), optionally over the screen picture.
Scene makeSprites(int count, int size, bool screen, float rotation = 0.0f, float scale = 1.0f) {
    Scene s;
    s.root = engine::Node::create();
    s.root->setContentSize(engine::Size(kWidth, kHeight));
    if (screen) {
        engine::Sprite* bg = engine::Sprite::create(dir + "/screen.png");
        bg->setAnchorPoint(engine::Vec2(0, 0));
        s.root->addChild(bg);
    }
    // The size is part of the file name, so it has to be one of those main writes: 32, 64, 128 or
    // 256. Even sprites take the opaque picture and odd ones the alpha picture.
    const std::string pictures[2] = {dir + "/opaque" + std::to_string(size) + ".png",
                                     dir + "/alpha" + std::to_string(size) + ".png"};
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::create(pictures[i % 2]);
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        // Places are computed from the unscaled size, so a turned or enlarged sprite may reach
        // past the picture's edge.
        sprite->setPosition(float(placeX(i, size)), float(placeY(i, size)));
        sprite->setRotation(rotation);
        sprite->setScale(scale);
        s.root->addChild(sprite);
    }
    return s;
}

void draw(Scene& s) {
    engine::NodeRenderer renderer(s.canvas, *engine::Director::getInstance()->getFontCache());
    // Turns the scene's upward y into rows counted from the top: y' = 1536 - y, so y = 0 falls on
    // the bottom edge and y = 1536 on the top one.
    renderer.drawAt(s.root.get(), engine::AffineTransform{1, 0, 0, -1, 0, float(kHeight)});
}

// Takes the scene by value, so building it is over before the loop starts and the tree and canvas
// last until the benchmark returns.
void runSprites(benchmark::State& state, Scene scene) {
    draw(scene);  // the pictures decode on the first draw
    for (auto _ : state) {
        draw(scene);
        benchmark::DoNotOptimize(scene.canvas.bitmap().data());
    }
}

void BM_SpritesOverScreen(benchmark::State& state) { runSprites(state, makeSprites(int(state.range(0)), 128, true)); }

void BM_CopyRects(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<uint32_t> screen(size_t(kWidth) * kHeight, 0xFF102030u);
    // One source for even rectangles and one for odd, as with the sprites. Both are copied without
    // blending, so the baseline holds memory traffic and no pixel arithmetic.
    std::vector<uint32_t> sprite[2] = {std::vector<uint32_t>(128 * 128, 0xFF405060u),
                                       std::vector<uint32_t>(128 * 128, 0x80203040u)};
    std::vector<uint32_t> target(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        std::memcpy(target.data(), screen.data(), screen.size() * 4);
        for (int i = 0; i < count; ++i) {
            const uint32_t* src = sprite[i % 2].data();
            // Finds the top row of the rectangle, since placeY counts from the bottom. For i = 1
            // the place is (389, 241), so the row is 1536 - 128 - 241 = 1167 and the offset 1167 *
            // 2048 + 389.
            uint32_t* dst = target.data() + size_t(kHeight - 128 - placeY(i, 128)) * kWidth + size_t(placeX(i, 128));
            for (int row = 0; row < 128; ++row) std::memcpy(dst + size_t(row) * kWidth, src + row * 128, 128 * 4);
        }
        benchmark::DoNotOptimize(target.data());
    }
}

void BM_Sprites(benchmark::State& state) { runSprites(state, makeSprites(int(state.range(0)), 128, false)); }
void BM_SpriteSize(benchmark::State& state) { runSprites(state, makeSprites(200, int(state.range(0)), false)); }
// The anchor is the sprite's corner at (0, 0), so the 30 degrees turn it about that corner and not
// about its middle.
void BM_SpritesTurned(benchmark::State& state) { runSprites(state, makeSprites(int(state.range(0)), 128, false, 30.0f)); }
void BM_SpritesScaled(benchmark::State& state) {
    runSprites(state, makeSprites(int(state.range(0)), 128, false, 0.0f, 1.5f));
}
// At 0.3 a 128-pixel side comes out 38.4 pixels long, so the edges do not fall on whole pixels.
void BM_SpritesSmall(benchmark::State& state) {
    runSprites(state, makeSprites(int(state.range(0)), 128, false, 0.0f, 0.3f));
}

// ---------------------------------------------------------------- text

// 20 glyphs each.
const char* const kLines[] = {"Motor speed 小车 Кран!", "Программа 编程 robots!", "Курс 课程 lesson 42 ok",
                              "小车前进 forwards Вперёд"};

Scene makeLabels() {
    Scene s;
    s.root = engine::Node::create();
    s.root->setContentSize(engine::Size(kWidth, kHeight));
    for (int i = 0; i < 50; ++i) {
        engine::Label* label = engine::Label::createWithSystemFont(kLines[i % 4], "", 24);
        label->setAnchorPoint(engine::Vec2(0, 0));
        // Five columns 400 apart and ten rows 140 apart. The divisions are in integers: label 7 is
        // in column 2, row 1, at (840, 180), and the last one, 49, at (1640, 1300).
        label->setPosition(float(40 + (i % 5) * 400), float(40 + (i / 5) * 140));
        s.root->addChild(label);
    }
    return s;
}

void BM_LabelsWarm(benchmark::State& state) {
    Scene scene = makeLabels();
    // Fills the font cache before timing, so the loop draws glyphs that are already there.
    draw(scene);
    for (auto _ : state) {
        draw(scene);
        benchmark::DoNotOptimize(scene.canvas.bitmap().data());
    }
}

void BM_LabelsCold(benchmark::State& state) {
    Scene scene = makeLabels();
    engine::FontCache* fonts = engine::Director::getInstance()->getFontCache();
    for (auto _ : state) {
        // Inside the timed part on purpose: each iteration pays for emptying the cache and for
        // filling it again. The labels themselves are kept, so building them is not counted.
        fonts->reset();
        draw(scene);
        benchmark::DoNotOptimize(scene.canvas.bitmap().data());
    }
}

// ---------------------------------------------------------------- capture

constexpr int kCardWidth = 1600;
// card.png is written at this size, so the photo covers the whole card.
constexpr int kCardHeight = 1100;

void BM_CaptureAndSave(benchmark::State& state) {
    engine::RefPtr<engine::Node> card(engine::Node::create());
    card->setContentSize(engine::Size(kCardWidth, kCardHeight));
    engine::Sprite* photo = engine::Sprite::create(dir + "/card.png");
    photo->setAnchorPoint(engine::Vec2(0, 0));
    card->addChild(photo);
    // With an alpha of 120 this layer has to be blended with the photo under it, so the capture is
    // more than a plain copy.
    card->addChild(engine::LayerColor::create(engine::Color4B(250, 240, 230, 120), 600, 300));
    for (int i = 0; i < 6; ++i) {
        engine::Label* label = engine::Label::createWithSystemFont("Ab 小车 Кран 2017", "", 40);
        label->setPosition(400, float(100 + i * 150));
        card->addChild(label);
    }
    const std::string path = dir + "/1.png";
    // An untimed first round, so that decoding the photo and rendering the glyphs for the first
    // time stay out of the loop.
    engine::utils::captureNode(card.get())->saveToFile(path, false);
    for (auto _ : state) {
        engine::Image* image = engine::utils::captureNode(card.get());
        benchmark::DoNotOptimize(image->saveToFile(path, false));
        // Without this, images would pile up over the iterations, each with 1600 * 1100 * 4 =
        // 7,040,000 bytes at four bytes a pixel. The card survives it through its RefPtr.
        engine::Director::getInstance()->mainLoop(0.0f);  // the frame's pool frees the image
    }
}

void BM_EncodeAndWrite(benchmark::State& state) {
    // The pixels of card.png alone, without the layer and labels, made before the loop so that
    // just encoding and writing are timed.
    std::vector<uint8_t> rgba = pixels(kCardWidth, kCardHeight, false);
    const std::string path = dir + "/raw.png";
    for (auto _ : state) {
        // A fresh buffer for each iteration, so its growth during encoding is part of the time.
        std::vector<uint8_t> png;
        engine::PngCodec::encode(rgba.data(), kCardWidth, kCardHeight, true, png);
        benchmark::DoNotOptimize(engine::FileUtils::getInstance()->writeDataToFile(png.data(), png.size(), path));
    }
}

BENCHMARK(BM_SpritesOverScreen)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRects)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
// The range yields 32, 64, 128 and 256, the sizes main writes pictures for. A wider range needs
// more pictures there.
BENCHMARK(BM_SpriteSize)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesTurned)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesScaled)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSmall)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    dir = (fs::temp_directory_path() / "orrin-renderer-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so dir then holds the real name. On failure the
    // program ends before writing anything.
    if (!mkdtemp(dir.data())) return 1;
    engine::LogSink::getInstance()->toMemory(0);
    // The pictures have to be on disk before the benchmarks run, since the scenes open them by
    // path.
    writePicture("screen.png", kWidth, kHeight, false);
    writePicture("card.png", kCardWidth, kCardHeight, false);
    for (int size : {32, 64, 128, 256}) {
        writePicture("opaque" + std::to_string(size) + ".png", size, size, false);
        writePicture("alpha" + std::to_string(size) + ".png", size, size, true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the run, as the benchmarks read their pictures from the directory and write
    // their PNG files into it.
    fs::remove_all(dir);
    return 0;
}
