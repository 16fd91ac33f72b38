// Layout files ship with the app and come with downloaded course packages: any bytes must either
// build a tree and a timeline that run, or be refused.
#include <cstddef>
#include <cstdint>

#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* director = engine::Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    auto* loader = engine::LayoutLoader::getInstance();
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
