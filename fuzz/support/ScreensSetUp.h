#pragma once

#include <filesystem>
#include <string>

#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

namespace fuzz_support {

// The app's screens without the app: the repository's resources and English texts, a writable
// folder of its own, no server to reach, no log lines kept, a running scene on a 2048 x 1536 view
// (kept for the life of the process) with the connection guide marked as seen.
inline engine::Scene* screensSetUp(const std::string& folderName) {
    engine::LogSink::getInstance()->toMemory(0);
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath(folder.string() + "/");
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("language", 2);
    store->setBoolForKey("phoneLanguage", true);
    store->setBoolForKey("bleGuide", true);
    for (int region = 0; region < AppSettings::kApiBaseCount; ++region) {
        AppSettings::getInstance()->setApiBase(region, "http://127.0.0.1:1/");
    }
    CommonManager::getInstance();
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace fuzz_support
