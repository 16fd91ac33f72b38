// Building a 200-node layout: from the file (read, parse, check, build), from the loader's cache
// (build only), and a bare RapidJSON parse of the same text for comparison. Built trees are freed
// inside the timed loop, as the frame's pool drain would.
//
// Argument 0: a screen of widgets (images, texts, buttons), the app's usual mix; the same tree built
// by hand shows what the engine's nodes cost by themselves. Argument 1: the same file with every
// type "Node", so that building costs little beyond the loader's own work.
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
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGroups = 40;  // five nodes each
const char* const kLayouts[] = {"csb/bench/screen.csb", "csb/bench/plain.csb"};

std::string texts[2];
std::string picture;

// A screen as the app's layouts look: groups of a container, a picture, a caption, a button with
// a title and a marker, each with a handful of members.
std::string makeLayout(const std::string& picture, bool plain) {
    std::string s = R"({"root": {"type": "Layer", "name": "screen", "size": [2048, 1536], "children": [)";
    for (int i = 0; i < kGroups; ++i) {
        const std::string n = std::to_string(i);
        if (i) s += ",";
        s += R"({"type": "Node", "name": "group_)" + n + R"(", "position": [)" + std::to_string(i * 40) +
             R"(, 300], "anchor": [0.5, 0.5], "size": [200, 120], "tag": )" + n + R"(, "children": [)";
        s += R"({"type": "ImageView", "name": "icon_)" + n + R"(", "picture": ")" + picture +
             R"(", "position": [100, 60], "scale": 0.8, "opacity": 230},)";
        s += R"({"type": "Text", "name": "tx", "text": "Caption )" + n +
             R"(", "fontSize": 28, "textColor": [255, 132, 0], "position": [100, 10], "hAlign": "center"},)";
        s += R"({"type": "Button", "name": "Button_1", "picture": ")" + picture +
             R"(", "title": "Go", "fontSize": 30, "position": [180, 60], "tag": )" + n + "},";
        s += R"({"type": "Node", "name": "Node_Centr_point", "position": [100, 60], "visible": false})";
        s += "]}";
    }
    s += "]}}";
    if (plain) {
        for (const char* type : {"\"Layer\"", "\"ImageView\"", "\"Text\"", "\"Button\""}) {
            for (size_t at = s.find(type); at != std::string::npos; at = s.find(type, at)) {
                s.replace(at, std::string(type).size(), "\"Node\"");
            }
        }
    }
    return s;
}

void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

void BM_BareRapidJsonParse(benchmark::State& state) {
    const std::string& text = texts[state.range(0)];
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LayoutColdLoad(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    const char* layout = kLayouts[state.range(0)];
    for (auto _ : state) {
        loader->purgeCache();
        engine::Node* node = loader->createNode(layout);
        if (!node) state.SkipWithError("layout not built");
        drain();
    }
}

void BM_LayoutCachedBuild(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    const char* layout = kLayouts[state.range(0)];
    loader->purgeCache();
    loader->createNode(layout);
    drain();
    for (auto _ : state) {
        engine::Node* node = loader->createNode(layout);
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
            auto* icon = engine::ui::ImageView::create(picture);
            icon->setName("icon_" + n);
            icon->setPosition(engine::Vec2(100, 60));
            icon->setScale(0.8f);
            icon->setOpacity(230);
            group->addChild(icon);
            auto* tx = engine::ui::Text::create();
            tx->setFontSize(28);
            tx->setString("Caption " + n);
            tx->setTextColor(engine::Color4B(255, 132, 0, 255));
            tx->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
            tx->setName("tx");
            tx->setPosition(engine::Vec2(100, 10));
            group->addChild(tx);
            auto* button = engine::ui::Button::create(picture);
            button->setTitleFontSize(30);
            button->setTitleText("Go");
            button->setName("Button_1");
            button->setTag(i);
            button->setPosition(engine::Vec2(180, 60));
            group->addChild(button);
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

BENCHMARK(BM_BareRapidJsonParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LayoutColdLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LayoutCachedBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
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
    engine::FileUtils::getInstance()->setResourceRoot(dir);
    for (int i = 0; i < 2; ++i) {
        texts[i] = makeLayout(picture, i == 1);
        std::ofstream(dir + "/" + kLayouts[i], std::ios::binary) << texts[i];
        engine::Node* check = engine::LayoutLoader::getInstance()->createNode(kLayouts[i]);
        if (!check || countNodes(check) != 1 + kGroups * 5) {
            std::fprintf(stderr, "the bench layout did not build as expected\n");
            fs::remove_all(dir);
            return 1;
        }
        std::fprintf(stderr, "layout %d: %d nodes, %zu bytes\n", i, countNodes(check), texts[i].size());
        drain();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(dir);
    return 0;
}
