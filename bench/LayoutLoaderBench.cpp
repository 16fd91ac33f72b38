// Building a layout of widgets: from the file (read, parse, check, build), from the loader's cache
// (build only), and a bare RapidJSON parse of the same text for comparison. Built trees are freed
// inside the timed loop, as the frame's pool drain would.
//
// Arguments: the kind of layout, then the number of groups of five nodes (10, 40, 160: 51, 201 and
// 801 nodes). Kind 0: a screen of widgets (images, texts, buttons) naming its pictures by absolute
// paths. Kind 2: the same screen naming them relatively ("ui/bench/icon_3.png", found through the
// search path "res"), as every layout in res/ does. Kind 1: kind 0 with every type "Node", so that
// building costs little beyond the loader's own work. The screen built by hand shows what the
// engine's nodes cost by themselves.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

enum Kind { kAbsolute = 0, kPlain = 1, kRelative = 2, kKinds = 3 };
const int kSizes[] = {10, 40, 160};  // groups of five nodes
constexpr int kPictures = 8;         // distinct pictures, one per group in turn

std::string root;

std::string pictureName(Kind kind, int i) {
    const std::string relative = "ui/bench/icon_" + std::to_string(i % kPictures) + ".png";
    return kind == kRelative ? relative : root + "/res/" + relative;
}

std::string layoutName(Kind kind, int groups) {
    return "csb/bench/screen_" + std::to_string(kind) + "_" + std::to_string(groups) + ".csb";
}

// A screen as the app's layouts look: groups of a container, a picture, a caption, a button with
// a title and a marker, each with a handful of members.
std::string makeLayout(Kind kind, int groups) {
    std::string s = R"({"root": {"type": "Layer", "name": "screen", "size": [2048, 1536], "children": [)";
    for (int i = 0; i < groups; ++i) {
        const std::string n = std::to_string(i);
        const std::string picture = pictureName(kind, i);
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
    if (kind == kPlain) {
        for (const char* type : {"\"Layer\"", "\"ImageView\"", "\"Text\"", "\"Button\""}) {
            for (size_t at = s.find(type); at != std::string::npos; at = s.find(type, at)) {
                s.replace(at, std::string(type).size(), "\"Node\"");
            }
        }
    }
    return s;
}

std::string texts[kKinds][3];

const std::string& textOf(const benchmark::State& state) {
    for (int i = 0; i < 3; ++i) {
        if (kSizes[i] == state.range(1)) return texts[state.range(0)][i];
    }
    return texts[0][0];
}

void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

void BM_BareRapidJsonParse(benchmark::State& state) {
    const std::string& text = textOf(state);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LayoutColdLoad(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    const std::string layout = layoutName(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        loader->purgeCache();
        engine::Node* node = loader->createNode(layout);
        if (!node) state.SkipWithError("layout not built");
        drain();
    }
}

void BM_LayoutCachedBuild(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    const std::string layout = layoutName(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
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
    const int groups = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Layer* screen = engine::Layer::create();
        screen->setName("screen");
        screen->setContentSize(engine::Size(2048, 1536));
        for (int i = 0; i < groups; ++i) {
            const std::string n = std::to_string(i);
            const std::string picture = pictureName(kAbsolute, i);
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

void kindsAndSizes(benchmark::internal::Benchmark* b) {
    for (int kind : {kAbsolute, kPlain, kRelative}) {
        for (int groups : kSizes) b->Args({kind, groups});
    }
}

BENCHMARK(BM_BareRapidJsonParse)->Apply(kindsAndSizes)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(BM_LayoutColdLoad)->Apply(kindsAndSizes)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(BM_LayoutCachedBuild)->Apply(kindsAndSizes)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(BM_HandBuiltTree)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->MinTime(0.1);

int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

std::vector<bench_support::Comparison> comparisons() {
    std::vector<bench_support::Comparison> out;
    for (int groups : kSizes) {
        const std::string g = "/" + std::to_string(groups);
        const std::string label = std::to_string(groups * 5 + 1) + " nodes";
        out.push_back({"relative build / absolute build, " + label, "BM_LayoutCachedBuild/2" + g,
                       "BM_LayoutCachedBuild/0" + g, 1.2});
        out.push_back({"relative build / bare parse, " + label, "BM_LayoutCachedBuild/2" + g,
                       "BM_BareRapidJsonParse/2" + g, 1.5});
        out.push_back({"absolute build / bare parse, " + label, "BM_LayoutCachedBuild/0" + g,
                       "BM_BareRapidJsonParse/0" + g, 0});
        out.push_back({"plain build / bare parse, " + label, "BM_LayoutCachedBuild/1" + g,
                       "BM_BareRapidJsonParse/1" + g, 0});
        out.push_back({"absolute build / hand-built tree, " + label, "BM_LayoutCachedBuild/0" + g,
                       "BM_HandBuiltTree" + g, 0});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "orrin-layout-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    root = dir;
    fs::create_directories(dir + "/res/csb/bench");
    fs::create_directories(dir + "/res/ui/bench");
    // A PNG header is all a picture needs here.
    for (int i = 0; i < kPictures; ++i) {
        std::ofstream(dir + "/res/ui/bench/icon_" + std::to_string(i) + ".png", std::ios::binary)
            .write("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0", 29);
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir);
    files->setSearchPaths({"res"});
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int s = 0; s < 3; ++s) {
            const int groups = kSizes[s];
            texts[kind][s] = makeLayout(static_cast<Kind>(kind), groups);
            std::ofstream(dir + "/res/" + layoutName(static_cast<Kind>(kind), groups), std::ios::binary)
                << texts[kind][s];
            engine::Node* check = engine::LayoutLoader::getInstance()->createNode(layoutName(static_cast<Kind>(kind), groups));
            if (!check || countNodes(check) != 1 + groups * 5) {
                std::fprintf(stderr, "the bench layout did not build as expected\n");
                fs::remove_all(dir);
                return 1;
            }
            drain();
        }
    }

    int status = bench_support::runWithMedianRatios(argc, argv, comparisons());
    fs::remove_all(dir);
    return status;
}
