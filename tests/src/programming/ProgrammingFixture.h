/*
 * Resets the engine and programming singletons around a test and offers helpers that make blocks
 * and files. SetUp points the file layer at a private folder, clears shared state and only then
 * builds the scene and canvas, which block later uses as the parent of its blocks. TearDown clears
 * the same state again before it deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CommonManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/ElementDropListReader.h"
#include "support/EngineReset.h"

// The repository's res/ as resources (search path "res"), a private writable folder, a running
// scene with a canvas node registered as the editing layer, and every programming singleton back
// at its start.
class ProgrammingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in this buffer in place, so the string must be writable and
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "orrin-blocks-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        temp_ = pattern + "/";
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(temp_ + "writable/");
        // The root is the parent because the search path adds "res" again: /a/res gives the root
        // /a, and lookups go to /a/res.
        files->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
        files->setSearchPaths({"res"});
        engine::UserDefault::getInstance()->reset();
        testing_support::EngineReset::run();
        engine::LayoutLoader::getInstance()->reset();
        engine::SimpleAudioEngine::getInstance()->reset();
        resetProgramming();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        canvas_ = engine::Node::create();
        scene_->addChild(canvas_);
        // resetProgramming clears this singleton but does not destroy it, so the new canvas has to
        // be set for every test.
        ElementOperation::getInstance()->setCruEditingLayer(canvas_);
    }

    void TearDown() override {
        resetProgramming();
        // Derived fixtures change its language and device list; destroying it keeps those from
        // reaching the next test.
        CommonManager::destroyInstance();
        engine::LayoutLoader::getInstance()->reset();
        testing_support::EngineReset::run();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(temp_);
    }

    static void resetProgramming() {
        ElementOperation::getInstance()->resetData();
        ElementOperation::getInstance()->setIsCopy(false);
        ProgrammingData::destroyInstance();
        ElementDropListReader::purge();
    }

    // A canvas block of `kind` on the canvas at `position`, not registered.
    ElementNormal* block(eElementIndex kind, engine::Vec2 position = engine::Vec2()) {
        ElementNormal* b = ElementNormal::create();
        b->setPosition(position);
        canvas_->addChild(b);
        // Runs last, when the block already has its position and its parent.
        b->initElementByIndex(kind);
        return b;
    }

    void writeFile(const std::string& path, const std::string& text) {
        // ofstream does not create missing folders.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the helper returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string temp_;
    engine::Scene* scene_ = nullptr;
    engine::Node* canvas_ = nullptr;
};
