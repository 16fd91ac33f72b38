// A course's tutorial file "pro_guide.json" arrives in a downloaded package: any bytes must give
// a tutorial that plays over the programming screen through tab taps, palette drops, runs and
// stops, or none, and never leave the screen pointing at an overlay that has gone.
#include <cstddef>
#include <cstdint>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/GuideDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

constexpr int kCourse = 1;
constexpr int kEvents = 12;

ProgrammingMainLayer* setUp() {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath((std::filesystem::temp_directory_path() / "orrin-fuzz-guide/").string());
    std::filesystem::create_directories(std::filesystem::path(GuideDataManage::guidePath(kCourse)).parent_path());
    engine::UserDefault::getInstance()->setBoolForKey("isShowProGuide", true);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    ProgrammingMainLayer* screen = ProgramControl::screen();
    screen->retain();
    return screen;
}

// What the palette's drop handler does with a block let go on the canvas.
void drop(ProgrammingMainLayer* screen, eElementIndex kind) {
    ElementOperation* operation = ElementOperation::getInstance();
    ElementNormal* block = ElementNormal::create();
    screen->getEditingLayer()->addChild(block);
    block->initElementByIndex(kind);
    operation->setSelectElementUnit(block);
    if (ProMethodGuideLayer* guide = screen->getMethodGuideLayer()) guide->nextGuide();
    operation->addElementUnitSingle(block);
    operation->setSelectElementUnit(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProgrammingMainLayer* screen = setUp();
    std::ofstream(GuideDataManage::guidePath(kCourse), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    screen->initByGuide(kCourse);

    // Events picked by the input's own bytes, so the fuzzer steers them too.
    for (int i = 0; i < kEvents && size > 0; ++i) {
        const uint8_t pick = data[(static_cast<size_t>(i) * 7) % size];
        switch (pick % 4) {
            case 0:
                screen->showMune(pick % ProgrammingMainLayer::kCategoryCount);
                screen->onClickRadioButton(screen->getRootNode()->getChildByName("Node_menu")->getChildByName(
                    "Button_" + std::to_string(pick % ProgrammingMainLayer::kCategoryCount)));
                break;
            case 1:
                drop(screen, static_cast<eElementIndex>(1 + pick % 21));
                break;
            default:
                screen->setRunElement(!screen->getRunElement());
                screen->runElement();
                break;
        }
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        ProMethodGuideLayer* guide = screen->getMethodGuideLayer();
        if (guide && guide->getParent() != screen) __builtin_trap();
    }

    screen->exitLayer();
    if (ProMethodGuideLayer* guide = screen->getMethodGuideLayer()) guide->removeFromParent();
    screen->clearData();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}
