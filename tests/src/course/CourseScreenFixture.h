#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "course/CourseFolder.h"
#include "course/CourseScreens.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/RefPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "net/CourseManager.h"
#include "core/AppSettings.h"
#include "net/RequestClock.h"
#include "sim/server/AppServer.h"
#include "sim/server/CourseFixture.h"
#include "support/MainLoopWaiter.h"
#include "support/EngineReset.h"
#include "support/FrameDriver.h"
#include "support/TempFolder.h"
#include "support/TouchInjector.h"

// The course screens on a private resource root (the repository's course layouts, pictures,
// handbooks and language tables) and writable folder, a running scene on a 2048 x 1536 view, the
// guide already seen, and course folders and catalogues made per test.
class CourseScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::TempFolder::make("orrin-course");
        ASSERT_FALSE(root_.empty());
        for (const char* folder : {"csb/course", "csb/guide", "csb/common", "csb/ble", "csb/programming", "ui/course",
                                   "ui/common", "ui/ble", "ui/Programming", "csb/device", "ui/control", "ui/joystick",
                                   "ui/guide", "book", "data", "fonts", "model"}) {
            const std::filesystem::path target = std::filesystem::path(root_) / "res" / folder;
            std::filesystem::create_directories(target);
            std::filesystem::copy(std::filesystem::path(ORRIN_RES_DIR) / folder, target,
                                  std::filesystem::copy_options::recursive);
        }
        testing_support::EngineReset::run();
        engine::LayoutLoader::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(root_);
        files->setSearchPaths({"res"});
        files->setWritablePath(root_ + "writable/");
        writable_ = files->getWritablePath();
        engine::UserDefault::getInstance()->reset();
        engine::UserDefault::getInstance()->setBoolForKey("courseGuide", true);
        android::JavaLayer::getInstance()->reset();
        language(LANGUAGE_EN);
        // The menu asks for the catalogue as it enters: a local server answers, with an empty list
        // unless a test sets one.
        AppSettings::getInstance()->setSigningSuffix(kSuffix);
        AppSettings::getInstance()->setFieldMarks("!*~");
        RequestClock::fix(1700000000);
        std::filesystem::create_directories(root_ + "server");
        server_ = std::make_unique<sim::AppServer>(sim::AppServer::Config{kSuffix, "!*~", root_ + "server"});
        ASSERT_TRUE(server_->start());
        CommonManager::getInstance()->setBaseHttp(server_->baseUrl());
        setView(2048);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        kept_.clear();
        if (server_) server_->stop();
        RequestClock::reset();
        CourseScreens* screens = CourseScreens::getInstance();
        screens->setManualOpener({});
        screens->setVideoOpener({});
        screens->setShareCardOpener({});
        screens->setObserver({});
        CommonManager::destroyInstance();
        android::JavaLayer::getInstance()->reset();
        engine::LayoutLoader::getInstance()->reset();
        testing_support::EngineReset::run();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static void language(int language) {
        CommonManager* common = CommonManager::getInstance();
        common->language = language;
        common->loadingLangue();
    }

    static void setView(float width) {
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, width, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
    }

    // A catalogue of these courses (names "Course <id>" in every language), every one programmable
    // unless listed in `plain`.
    static void catalogue(const std::vector<int>& ids, const std::vector<int>& plain = {}) {
        std::vector<CourseListInfo> entries;
        for (int id : ids) {
            CourseListInfo entry;
            entry.courseId = id;
            entry.isProgram = std::find(plain.begin(), plain.end(), id) == plain.end();
            entry.name = entry.hk_name = entry.en_name = entry.ru_name = entry.sp_name = "Course " + std::to_string(id);
            entry.en_name = "Course " + std::to_string(id) + " en";
            entry.fillLangNames();
            entries.push_back(entry);
        }
        CourseManager::getInstance()->setCourseListInfo(entries);
    }

    // A file in the writable folder, behind the file utilities' back (as a download writes it).
    void writeFile(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = writable_ + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Course `id`'s folder, with the given files in it (names inside the folder).
    void course(int id, const std::vector<std::pair<std::string, std::string>>& files = {}) const {
        std::filesystem::create_directories(writable_ + "course/base/" + std::to_string(id));
        for (const auto& file : files) writeFile("course/base/" + std::to_string(id) + "/" + file.first, file.second);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Course `id`'s folder as a good package unpacks it.
    void fullCourse(int id, bool programmable = true) const {
        for (const auto& entry : sim::CourseFixture::goodEntries(id, programmable)) {
            if (entry.name.back() == '/') {
                std::filesystem::create_directories(writable_ + "course/base/" + entry.name);
            } else {
                writeFile("course/base/" + entry.name, entry.data);
            }
        }
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(writable_ + relative); }

    template <class T>
    T* keep(T* node) {
        if (node) kept_.emplace_back(node);
        return node;
    }
    template <class T = engine::Node>
    static T* find(engine::Node* root, const std::string& name) {
        return dynamic_cast<T*>(KelTool::getNodeByName(name, root));
    }
    void tap(engine::Node* root, const std::string& name) {
        engine::Node* node = KelTool::getNodeByName(name, root);
        ASSERT_NE(node, nullptr) << name;
        touches.tap(testing_support::TouchInjector::worldCenter(node));
    }
    // What was played, in order: effects by file, background music with a "music " prefix.
    static std::vector<std::string> sounds() {
        std::vector<std::string> played;
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls()) {
            if (call.op == engine::SimpleAudioEngine::Op::PlayEffect) played.push_back(call.file);
            if (call.op == engine::SimpleAudioEngine::Op::PlayBackgroundMusic) played.push_back("music " + call.file);
        }
        return played;
    }
    // The analytics events recorded, as "kind name[=value]".
    static std::vector<std::string> analytics() {
        std::vector<std::string> out;
        for (const auto& e : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
            out.push_back(e.kind + " " + e.name + (e.kind == "recordCalculateEvent" ? "=" + std::to_string(e.value) : ""));
        }
        return out;
    }

    // Steps frames until `done` holds, for what the network answers.
    static bool waitUntil(const std::function<bool()>& done) { return testsupport::MainLoopWaiter::waitUntil(done); }

    // Until the server has answered every request so far and the app has had the answers.
    void settle() {
        ASSERT_TRUE(waitUntil([this] {
            const auto requests = server_->requests();
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.status != 0; });
        }));
        testsupport::MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    }

    static constexpr const char* kSuffix = "QWERTYU";
    std::string root_;
    std::string writable_;
    std::unique_ptr<sim::AppServer> server_;
    std::vector<engine::RefPtr<engine::Ref>> kept_;
    engine::Scene* scene = nullptr;
    testing_support::FrameDriver frames;
    testing_support::TouchInjector touches;
};
