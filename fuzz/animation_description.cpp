// A course animation description reaches the timeline player as a plist: any bytes must load a
// stage or nothing, then play, pause, resume and reset without fault.
#include <cstddef>
#include <cstdint>

#include "course/CourseAction.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

// Called once per process through the static in the entry point, so the player and its scene carry
// over from one input to the next.
CourseAction* setUp() {
    engine::LogSink::getInstance()->toMemory(0);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res/scenarios/timeline/", "res"});
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    CourseAction* player = CourseAction::create();
    director->getRunningScene()->addChild(player);
    return player;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CourseAction* player = setUp();
    auto* director = engine::Director::getInstance();
    // The result goes to initData unchecked, whatever the bytes parsed to.
    engine::ValueMap description =
        engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    for (int stage = 0; stage < 2; ++stage) {
        player->initData(description, stage);
        // Forty steps of 0.25 add ten seconds per stage. Frames 11 to 14 still advance the run
        // time and call updateAction, so the paused player is driven too.
        for (int frame = 0; frame < 40; ++frame) {
            player->setRunTime(player->getRunTime() + 0.25f);
            player->updateAction(0.25f);
            if (frame == 10) player->pause();
            if (frame == 14) player->resume();
            director->mainLoop(0.25f);
        }
        player->resetAll();
    }
    // A zero-length step runs a frame on what the last resetAll left, before the next input.
    director->mainLoop(0.0f);
    return 0;
}
