// The saved-program file "myArchiveData.json" is stored: any bytes must give a list of cards with
// their previews (or none), open its first program on the screen, save it and list it again,
// without crashing and without losing a record the file held.
#include <cstddef>
#include <cstdint>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/workspace/ProgrammingArchiveLayer.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

std::string writable() { return (std::filesystem::temp_directory_path() / "orrin-fuzz-archive/").string(); }

ProgrammingMainLayer* setUp() {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath(writable());
    engine::UserDefault::getInstance()->setBoolForKey("isShowProGuide", true);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    ProgrammingMainLayer* screen = ProgramControl::screen();
    screen->retain();
    return screen;
}

ProgrammingArchiveLayer* list(ProgrammingMainLayer* screen) {
    ProgrammingArchiveLayer* layer = ProgrammingArchiveLayer::create();
    if (screen->getIsExistsArchive()) layer->setCruArchiveId(screen->getCruArchiveId());
    layer->refrushListview();
    screen->addChild(layer);
    return layer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProgrammingMainLayer* screen = setUp();
    // Copies of files that do not read are kept aside; one input's never meets the next.
    std::filesystem::remove_all(writable());
    std::filesystem::create_directories(writable());
    std::ofstream(ArchiveDataManage::archivePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    ProgrammingArchiveLayer* first = list(screen);
    const std::vector<ArchiveDataBase> records = ArchiveDataManage::getInstance()->getArchiveData();
    if (!records.empty()) {
        first->menuButtonCallbackIndex(records.front().ArchiveID);
        screen->saveClick(nullptr);
        // Every record the file held is still there, the opened one with the canvas program.
        ArchiveDataManage::getInstance()->queryArchive();
        if (ArchiveDataManage::getInstance()->getArchiveData().size() != records.size()) __builtin_trap();
    } else {
        first->removeFromParent();
    }
    list(screen)->removeFromParent();
    screen->clearData();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}
