#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempFolder.h"

// A private writable folder and store per test, the Java stand-ins in their default state, no
// native handlers until the test registers them, frames on the fixed 1/64 s clock.
class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = testing_support::TempFolder::make("orrin-platform");
        ASSERT_FALSE(temp_.empty());
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(temp_ + "writable/");
        files->setResourceRoot(temp_);
        files->setSearchPaths({"res"});
        engine::UserDefault::getInstance()->reset();
        engine::Director::getInstance()->reset();
        engine::AndroidLog::getInstance()->clear();
        android::JavaLayer::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
    }

    void TearDown() override {
        android::NativeCallbacks::getInstance()->clear();
        android::JavaLayer::getInstance()->reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(temp_);
    }

    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 64); }
    static android::JavaRegistry& registry() { return android::JavaLayer::getInstance()->registry(); }
    static android::JavaLayer& java() { return *android::JavaLayer::getInstance(); }

    // A resource file under the test's own resource root.
    void writeResource(const std::string& name, const std::string& text) {
        const std::filesystem::path path = temp_ + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string temp_;
};
