#pragma once

// What benchmarks of the app's screens and its robot link set up: the repository's resources, a
// writable folder of their own, a 2048-wide screen, the engine log kept from formatting, a fresh
// running scene, the link up.
#include <filesystem>
#include <functional>
#include <string>

#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace bench_support {

inline void setUpAppScreens(const std::string& name) {
    engine::LogSink::getInstance()->toMemory(0);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    const auto folder = std::filesystem::temp_directory_path() / ("orrin-bench-" + name + "/");
    std::filesystem::create_directories(folder);
    files->setWritablePath(folder.string());
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    CommonManager::getInstance();
}

// The robot link up as the Java layer reports it (no radio behind it): writes reach the stand-in.
inline void linkUp() {
    BlueService* service = BlueService::getInstance();
    service->setDialogHandler(
        [](const std::string&, const std::string&, std::function<void(int)>, bool, const std::string&) {});
    service->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    service->didDiscoverCharacteristicsForService(1);
    service->didDiscoverCharacteristicsForService(2);
    BlueDataManager::getInstance()->stopCheckBlueOff();
}

// A fresh scene, run at once (the one before goes at the next frame).
inline engine::Scene* freshScene() {
    engine::Scene* scene = engine::Scene::create();
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
        director->mainLoop(0.0f);
    } else {
        director->runWithScene(scene);
    }
    return scene;
}

}  // namespace bench_support
