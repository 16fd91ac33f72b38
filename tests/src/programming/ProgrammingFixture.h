#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "support/EngineReset.h"

// Block programs headless: a private writable folder, the repository's res/ (search path "res"
// as the launch sets it, English texts), a running scene with a canvas node registered with the
// editing controller, and blocks put on the canvas the way a palette drop leaves them.
class ProgrammingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrin-prog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        temp_ = pattern + "/";
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(temp_ + "writable/");
        files->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
        files->setSearchPaths({"res"});
        engine::UserDefault::getInstance()->reset();
        testing_support::EngineReset::run();
        CommonManager::getInstance()->language = LANGUAGE_EN;
        CommonManager::getInstance()->loadingLangue();

        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        canvas_ = engine::Node::create();
        scene_->addChild(canvas_);
        ElementOperation::getInstance()->setCruEditingLayer(canvas_);
        frame();
    }

    void TearDown() override {
        ElementOperation::getInstance()->cleanAllElement();
        testing_support::EngineReset::run();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(temp_);
    }

    // A canvas block of that kind at `position`, registered with the controller.
    ElementNormal* block(eElementIndex kind, engine::Vec2 position = engine::Vec2()) {
        ElementNormal* b = ElementNormal::create();
        canvas_->addChild(b);
        b->setPosition(position);
        b->initElementByIndex(kind);
        ElementOperation::getInstance()->addElementUnitSingle(b);
        return b;
    }

    void frame(float dt = 1.0f / 64) { engine::Director::getInstance()->mainLoop(dt); }

    std::string writable(const std::string& name) const {
        return engine::FileUtils::getInstance()->getWritablePath() + name;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string temp_;
    engine::Scene* scene_ = nullptr;
    engine::Node* canvas_ = nullptr;
};
