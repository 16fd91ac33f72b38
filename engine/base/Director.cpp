#include "engine/base/Director.h"

namespace engine {

Director* Director::getInstance() {
    static Director instance;
    return &instance;
}

void Director::postToMainThread(std::function<void()> task) { mainThread_.post(std::move(task)); }

void Director::mainLoop(float dt) {
    mainThread_.runPending();
    ++frames_;
}

}  // namespace engine
