// Building a 200-node layout: from the file (read, parse, check, build), from the loader's cache
// (build only), and a bare RapidJSON parse of the same text for comparison. Built trees are freed
// inside the timed loop, as the frame's pool drain would.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGroups = 40;  // five nodes each
const char* const kLayout = "csb/bench/screen.csb";

std::string text;
std::string picture;

// A screen as the app's layouts look: groups of a container, a picture, a caption and two
// markers, each with a handful of members.
std::string makeLayout(const std::string& picture) {
    std::string s = R"({"root": {"type": "Layer", "name": "screen", "size": [2048, 1536], "children": [)";
    for (int i = 0; i < kGroups; ++i) {
        const std::string n = std::to_string(i);
        if (i) s += ",";
        s += R"({"type": "Node", "name": "group_)" + n + R"(", "position": [)" + std::to_string(i * 40) +
             R"(, 300], "anchor": [0.5, 0.5], "size": [200, 120], "tag": )" + n + R"(, "children": [)";
        s += R"({"type": "Sprite", "name": "icon_)" + n + R"(", "picture": ")" + picture +
             R"(", "position": [100, 60], "scale": 0.8, "opacity": 230},)";
        s += R"({"type": "Label", "name": "tx", "text": "Caption )" + n +
             R"(", "fontSize": 28, "textColor": [255, 132, 0], "position": [100, 10], "hAlign": "center"},)";
        s += R"({"type": "Node", "name": "Node_Bottom_point_1", "position": [0, 0]},)";
        s += R"({"type": "Node", "name": "Node_Centr_point", "position": [100, 60], "visible": false})";
        s += "]}";
    }
    s += "]}}";
    return s;
}

void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

void BM_BareRapidJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LayoutColdLoad(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    for (auto _ : state) {
        loader->purgeCache();
        engine::Node* node = loader->createNode(kLayout);
        if (!node) state.SkipWithError("layout not built");
        drain();
    }
}

void BM_LayoutCachedBuild(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    loader->purgeCache();
    loader->createNode(kLayout);
    drain();
    for (auto _ : state) {
        engine::Node* node = loader->createNode(kLayout);
        if (!node) state.SkipWithError("layout not built");
        drain();
    }
}

// The same tree made by hand with the engine's own calls: what building costs without a loader.
void BM_HandBuiltTree(benchmark::State& state) {
    for (auto _ : state) {
        engine::Layer* screen = engine::Layer::create();
        screen->setName("screen");
        screen->setContentSize(engine::Size(2048, 1536));
        for (int i = 0; i < kGroups; ++i) {
            const std::string n = std::to_string(i);
            engine::Node* group = engine::Node::create();
            group->setName("group_" + n);
            group->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            group->setContentSize(engine::Size(200, 120));
            group->setPosition(engine::Vec2(static_cast<float>(i * 40), 300));
            group->setTag(i);
            engine::Sprite* icon = engine::Sprite::create(picture);
            icon->setName("icon_" + n);
            icon->setPosition(engine::Vec2(100, 60));
            icon->setScale(0.8f);
            icon->setOpacity(230);
            group->addChild(icon);
            engine::Label* tx = engine::Label::create();
            tx->setName("tx");
            tx->setFontSize(28);
            tx->setTextColor(engine::Color4B(255, 132, 0, 255));
            tx->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            tx->setString("Caption " + n);
            tx->setPosition(engine::Vec2(100, 10));
            group->addChild(tx);
            engine::Node* bottom = engine::Node::create();
            bottom->setName("Node_Bottom_point_1");
            bottom->setPosition(engine::Vec2(0, 0));
            group->addChild(bottom);
            engine::Node* centre = engine::Node::create();
            centre->setName("Node_Centr_point");
            centre->setPosition(engine::Vec2(100, 60));
            centre->setVisible(false);
            group->addChild(centre);
            screen->addChild(group);
        }
        benchmark::DoNotOptimize(screen);
        drain();
    }
}

BENCHMARK(BM_BareRapidJsonParse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LayoutColdLoad)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LayoutCachedBuild)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandBuiltTree)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "orrin-layout-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    fs::create_directories(dir + "/csb/bench");
    fs::create_directories(dir + "/ui");
    // A PNG header is all a picture needs here.
    std::ofstream(dir + "/ui/icon.png", std::ios::binary)
        .write("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0", 29);
    picture = dir + "/ui/icon.png";
    text = makeLayout(picture);
    std::ofstream(dir + "/" + kLayout, std::ios::binary) << text;

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir);
    engine::Node* check = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!check || countNodes(check) != 1 + kGroups * 5) {
        std::fprintf(stderr, "the bench layout did not build as expected\n");
        fs::remove_all(dir);
        return 1;
    }
    std::fprintf(stderr, "layout: %d nodes, %zu bytes\n", countNodes(check), text.size());
    drain();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(dir);
    return 0;
}
