#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/PhoneLocale.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/EngineReset.h"
#include "support/TempFolder.h"

// A private writable folder and store per test, the repository's res/ as resources (search path
// "res" as the launch sets it), settings read afresh, a phone that answers "" until told otherwise.
class AppCoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = testing_support::TempFolder::make("orrin-core");
        ASSERT_FALSE(temp_.empty());
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setWritablePath(temp_ + "writable/");
        useResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
        engine::UserDefault::getInstance()->reset();
        testing_support::EngineReset::run();
        engine::AndroidLog::getInstance()->clear();
        PhoneLocale::setQueries({}, {});
        AppSettings::getInstance()->load();
    }

    void TearDown() override {
        CommonManager::destroyInstance();
        PhoneLocale::setQueries({}, {});
        testing_support::EngineReset::run();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        AppSettings::getInstance()->resetToDefaults();
        std::filesystem::remove_all(temp_);
    }

    void useResourceRoot(const std::string& root) {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setSearchPaths({"res"});
    }

    // The phone's answers for the first run.
    void setPhone(const std::string& tag, const std::string& country) {
        PhoneLocale::setQueries(
            [this, tag] {
                ++languageQueries_;
                return tag;
            },
            [this, country] {
                ++countryQueries_;
                return country;
            });
    }

    // What a second start of the app sees: the same store file, a new hub.
    void restart() {
        CommonManager::destroyInstance();
        engine::UserDefault::getInstance()->reset();
    }

    // A render view whose visible design width is `width` (fixed height 1536).
    void setVisibleWidth(float width) {
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, width, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
    }

    void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string temp_;
    int languageQueries_ = 0;
    int countryQueries_ = 0;
};
