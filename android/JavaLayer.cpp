#include "android/JavaLayer.h"

#include "engine/base/Director.h"

namespace android {

JavaLayer* JavaLayer::getInstance() {
    static JavaLayer instance;
    return &instance;
}

JavaLayer::JavaLayer() : env_(registry_) { installStandIns(); }

std::vector<JavaStandIn*> JavaLayer::standIns() {
    return {&bluetoothUtils_, &updateHelper_,  &appActivity_,       &pellarLocalStorage_,
            &sdkCommonUtils_, &keltool_,       &shareSDKUtils_,     &loginHelper_,
            &dataTolstatHelper_, &voiceUitty_, &xunFeiUtils_};
}

void JavaLayer::installStandIns() {
    for (JavaStandIn* s : standIns()) s->install(registry_);
}

void JavaLayer::reset() {
    ++generation_;
    registry_.clear();
    for (JavaStandIn* s : standIns()) s->restoreDefaults();
    installStandIns();
}

void JavaLayer::deliver(std::function<void()> task) {
    // Compared again on the main thread: a task queued at generation 3 is skipped once reset() has
    // raised the counter to 4.
    uint64_t generation = generation_.load();
    engine::Director::getInstance()->postToMainThread([this, generation, task = std::move(task)] {
        if (generation_.load() == generation && task) task();
    });
}

}  // namespace android
