/*
 * Gives each UI test a world of its own, so that nothing carries over from one test to the next.
 * SetUp copies the resources into a temporary folder, resets the engine's and the app's
 * singletons, points the file lookup at the copy, and then creates the view and the running scene.
 * Tests add nodes to that scene, move time on through frames and send input through touches.
 * TearDown lets go of the kept nodes, resets the singletons again and deletes the folder. A
 * derived SetUp must call this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/RefPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/FrameDriver.h"
#include "support/TempFolder.h"
#include "support/TouchInjector.h"

// A private resource root and writable folder per test: the repository's dialog, overlay and
// widget layouts and pictures, and a small language table whose button texts differ from the layout's
// own, so a test sees where a label came from. A running scene on a 2048 x 1536 view.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::TempFolder::make("orrin-ui");
        // With an empty root the paths below would be relative and the copies would land in the
        // current directory.
        ASSERT_FALSE(root_.empty());
        for (const char* folder : {"csb/common", "csb/ble", "csb/set", "ui/common", "ui/ble", "ui/course", "ui/DigitalEdit",
                                   "ui/Programming", "ui/set", "ui/share", "bg", "fonts"}) {
            const std::filesystem::path target = std::filesystem::path(root_) / "res" / folder;
            std::filesystem::create_directories(target);
            // Tests may delete or overwrite these files, as they work on copies and leave the
            // repository's resources alone.
            std::filesystem::copy(std::filesystem::path(ORRIN_RES_DIR) / folder, target,
                                  std::filesystem::copy_options::recursive);
        }
        // All five languages get the same table, so the expected texts do not depend on the
        // language chosen.
        for (const char* file : {"ch", "hk", "en", "ru", "sp"}) put(std::string("res/data/") + file + ".xml", kTable);

        testing_support::EngineReset::run();
        engine::LayoutLoader::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(root_);
        files->setSearchPaths({"res"});
        // Root and relative path are joined as plain strings here and in put and remove, so the
        // root has to end with a slash.
        files->setWritablePath(root_ + "writable/");
        engine::UserDefault::getInstance()->reset();
        android::JavaLayer::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
        // The view comes before the scene, and both before the test body, because nodes take their
        // places from the visible area when they are created.
        setView(2048, engine::ResolutionPolicy::FIXED_HEIGHT);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Taken before a dialog is shown, so a test can state the order of its dialogs relative to
        // this value.
        zStart = CommonManager::getInstance()->dialogZOrder;
    }

    void TearDown() override {
        // The kept nodes go first, while the singletons they may use on destruction are still in
        // place.
        kept_.clear();
        CommonManager::destroyInstance();
        android::NativeCallbacks::getInstance()->clear();
        android::JavaLayer::getInstance()->reset();
        engine::LayoutLoader::getInstance()->reset();
        testing_support::EngineReset::run();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::error_code ignored;
        // The error code version does not throw, so a folder that cannot be deleted does not fail
        // the test.
        std::filesystem::remove_all(root_, ignored);
    }

    // A render view of the given frame width and height 1536 with the 2048 x 1536 design.
    static void setView(float width, engine::ResolutionPolicy policy, float height = 1536) {
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, width, height));
        view->setDesignResolutionSize(2048, 1536, policy);
        engine::Director::getInstance()->setOpenGLView(view);
    }

    // Writes a file under the resource root.
    void put(const std::string& relativePath, const std::string& text) const {
        const std::filesystem::path path = root_ + relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // File lookups are cached, so without the purge a path asked for earlier could still give
        // its old answer.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Keeps the node alive until the test ends, so a test can look at it after it has closed.
    template <class T>
    T* keep(T* node) {
        // A null node is passed through without being stored, so the caller can still check for
        // it.
        if (node) kept_.emplace_back(node);
        return node;
    }

    // The files of the sound effects played so far, in order.
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> files;
        // The audio engine logs other operations too; the filter leaves the effects in the order
        // they were played.
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect)) {
            files.push_back(call.file);
        }
        return files;
    }

    // Takes a path with its "res/" prefix, and a file that is not there is no error. Inside the
    // fixture this name hides the C library's remove.
    void remove(const std::string& relativePath) const {
        std::filesystem::remove(root_ + relativePath);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    static constexpr const char* kTable =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
        "<string name=\"toast\">Note</string>\n"
        "<string name=\"btn_ok\">Yes</string>\n"
        "<string name=\"btn_cancel\">No</string>\n"
        "<string name=\"ProgramLoading\">Loading</string>\n"
        "<string name=\"networkError\">No network</string>\n"
        "<string name=\"versionUpdate\">A new version</string>\n"
        "<string name=\"upgrade\">Upgrade</string>\n"
        "<string name=\"ble_connect_dis\">Link lost</string>\n"
        "<string name=\"agree\">I agree</string>\n"
        "<string name=\"disagree\">I disagree</string>\n"
        "<string name=\"region1\">First server</string>\n"
        "<string name=\"region3\">Third server</string>\n"
        "<string name=\"regionSet1\">Pick a server</string>\n"
        "<string name=\"regionTip\">The nearest is fastest</string>\n"
        "<string name=\"regionTip2\">Use this server?</string>\n"
        "</resources>\n";

    std::string root_;
    std::vector<engine::RefPtr<engine::Ref>> kept_;
    engine::Scene* scene = nullptr;
    int zStart = 0;
    testing_support::FrameDriver frames;
    testing_support::TouchInjector touches;
};
