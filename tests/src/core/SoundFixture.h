#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempFolder.h"

// The repository's res/ as resources (search path "res", as the launch sets it), a private
// writable folder and store, and a silent audio engine with an empty record.
class SoundFixture : public ::testing::Test {
protected:
    using Audio = engine::SimpleAudioEngine;
    using Op = Audio::Op;

    void SetUp() override {
        temp_ = testing_support::TempFolder::make("orrin-sound");
        ASSERT_FALSE(temp_.empty());
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(temp_ + "writable/");
        files->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
        files->setSearchPaths({"res"});
        engine::UserDefault::getInstance()->reset();
        audio()->reset();
    }

    void TearDown() override {
        audio()->reset();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(temp_);
    }

    static Audio* audio() { return Audio::getInstance(); }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    std::string temp_;
};
