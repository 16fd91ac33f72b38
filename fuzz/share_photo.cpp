// The share card's photo is a file the platform side writes: any bytes there must leave the card
// either showing a decoded picture, scaled to cover its 480 x 640 area, or the button as laid
// out; and the card must still capture into a picture of its own size.
#include <cstddef>
#include <cstdint>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/KelTool.h"
#include "course/CourseShare.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kCourse = 1;

CourseShare* setUp() {
    engine::LogSink::getInstance()->toMemory(0);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    // A fixed name: libFuzzer learns from the bytes of compared paths too.
    files->setWritablePath((std::filesystem::temp_directory_path() / "orrin-fuzz-share-photo/").string());
    std::filesystem::create_directories(files->getWritablePath());
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    CourseShare* card = CourseShare::create(kCourse, {});
    if (!card) __builtin_trap();
    card->retain();
    engine::Director::getInstance()->getRunningScene()->addChild(card);
    return card;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CourseShare* card = setUp();
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/course_share_1.png";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto* photo = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("photoBtn", card));
    photo->setScale(1.0f);
    card->refreshPhoto();
    const float scale = photo->getScale();
    if (!std::isfinite(scale) || scale <= 0.0f) __builtin_trap();
    if (scale != 1.0f) {
        const engine::Size size = photo->getContentSize();
        if (size.width * scale < 479.0f || size.height * scale < 639.0f) __builtin_trap();
    }
    engine::Node* all = KelTool::getNodeByName("all", card);
    engine::Image* picture = engine::utils::captureNode(all, 0.25f);
    if (!picture || picture->getWidth() != static_cast<int>(std::ceil(all->getContentSize().width * 0.25f))) {
        __builtin_trap();
    }
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    return 0;
}
