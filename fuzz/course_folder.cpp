// A course folder comes from a downloaded package: whatever its info plist, sample program and
// pictures, the course menu opens and starts the course, its programming page shows it, and the
// three galleries open and page through it and a second course of the same files; the program
// gallery never holds more than one sample drawing.
//
// Input: the files in this order, each after its length (two bytes, little-endian; the last takes
// what is left): the info plist, "pro_sample.json", "course_start.png", "course_01.png",
// "course_a1.png", "course_a2.png", "course_a3.gif".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CommonManager.h"
#include "course/CourseMenu.h"
#include "course/CourseProgram.h"
#include "course/MyAnima.h"
#include "course/MyDrawing.h"
#include "course/MyProgram.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "support/CourseScratch.h"
#include "net/CourseManager.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"courseInfo_en.plist", "pro_sample.json", "course_start.png", "course_01.png",
                              "course_a1.png",       "course_a2.png",   "course_a3.gif"};

// Two programmable courses in the catalogue, the guide seen, a 2048 x 1536 screen.
struct Setting : CourseScratch {
    Setting() : CourseScratch("orrin-fuzz-folder") {
        engine::UserDefault::getInstance()->setBoolForKey("courseGuide", true);
        CommonManager::getInstance()->language = LANGUAGE_EN;
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        std::vector<CourseListInfo> catalogue(2);
        for (int i = 0; i < 2; ++i) {
            catalogue[i].courseId = i + 1;
            catalogue[i].isProgram = true;
            catalogue[i].en_name = "Course";
            catalogue[i].fillLangNames();
        }
        CourseManager::getInstance()->setCourseListInfo(catalogue);
    }
};

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// A tap at the world centre of the screen's node of that name, when it is there.
void tap(BaseCsbLayer* screen, const char* name) {
    engine::Node* node = screen->getNodeByName(name);
    if (!node) return;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->touchesBegan({0}, {at});
    view->touchesEnded({0}, {at});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setting setting;
    std::error_code ec;
    fs::remove_all(setting.writable + "course", ec);
    size_t at = 0;
    for (size_t file = 0; file < sizeof kFiles / sizeof kFiles[0]; ++file) {
        size_t length = size - at;
        if (file + 1 < sizeof kFiles / sizeof kFiles[0]) {
            length = at + 2 <= size ? std::min<size_t>(size - at - 2, data[at] | (data[at + 1] << 8)) : 0;
            at = std::min(size, at + 2);
        }
        for (int course : {1, 2}) {
            const fs::path path = setting.writable + "course/base/" + std::to_string(course) + "/" + kFiles[file];
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
        }
        at += length;
    }
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();

    // The menu is not entered, so it asks no server: it opens and starts the course.
    CourseMenu* menu = CourseMenu::create();
    if (!menu) __builtin_trap();
    menu->retain();
    menu->setCourseId(1);
    menu->initCourseInfo();
    frames(1);
    menu->startCourse(1);
    CourseProgram* page = CourseProgram::create(1, menu->getCourseInfo());
    if (!page) __builtin_trap();
    scene->addChild(page);
    frames(2);
    page->removeFromParent();
    menu->release();

    for (int kind = 0; kind < 2; ++kind) {
        BaseCsbLayer* gallery = kind == 0 ? static_cast<BaseCsbLayer*>(MyAnima::create()) : MyDrawing::create();
        if (!gallery) __builtin_trap();
        scene->addChild(gallery);
        frames(1);
        tap(gallery, "next");
        frames(20);
        tap(gallery, "playList");
        tap(gallery, "last");
        frames(2);
        gallery->removeFromParent();
    }
    MyProgram* programs = MyProgram::create();
    if (!programs) __builtin_trap();
    scene->addChild(programs);
    for (const char* button : {"next", "last", "next"}) {
        tap(programs, button);
        engine::Node* icon = programs->getNodeByName("icon");
        size_t samples = 0;
        for (engine::Node* child : icon->getChildren()) samples += child->getName() == MyProgram::kSampleNode;
        if (samples > 1) __builtin_trap();
    }
    programs->removeFromParent();
    frames(1);
    return 0;
}
