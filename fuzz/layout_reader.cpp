// Layout files ship with the app and come with downloaded course packages: any bytes must either
// build a tree and a timeline that run, or be refused.
#include <cstddef>
#include <cstdint>

#include <string>

#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/NodeReader.h"
#include "engine/loader/Timeline.h"
#include "engine/loader/WidgetCallbackHandler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"

namespace {

// A reader whose nodes hand out functions for some callback names, as the app's block widgets do.
class Handler : public engine::ui::Layout, public engine::WidgetCallbackHandler {
public:
    engine::ui::Widget::ClickCallback clickCallbackFor(const std::string& name) override {
        if (name.empty()) return nullptr;
        return [](engine::Ref*) {};
    }
    engine::ui::Widget::TouchCallback touchCallbackFor(const std::string& name) override {
        if (name.size() % 2) return nullptr;
        return [](engine::Ref*, TouchEventType) {};
    }
};

class Reader : public engine::NodeReader {
public:
    engine::Node* createNode(const engine::LayoutNodeData&) override { return engine::createObject<Handler>(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Reader reader;
    auto* director = engine::Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    auto* loader = engine::LayoutLoader::getInstance();
    loader->registerReader("ElementDropListReader", [] { return &reader; });
    const char* text = reinterpret_cast<const char*>(data);

    engine::Node* root = loader->createNodeFromData(text, size, "fuzz");
    engine::Timeline* timeline = loader->createTimelineFromData(text, size, "fuzz");
    if ((root == nullptr) != (timeline == nullptr)) __builtin_trap();
    if (root) {
        director->getRunningScene()->addChild(root);
        timeline->setLastFrameCallFunc([timeline] { timeline->gotoFrameAndPlay(0, true); });
        timeline->gotoFrameAndPlay(0, false);
        root->runAction(timeline);
        for (int i = 0; i < 4; ++i) director->mainLoop(0.25f);
        timeline->gotoFrameAndPause(timeline->getDuration() / 2);
        root->removeFromParent();
    }
    director->mainLoop(1.0f / 60.0f);
    return 0;
}
