/*
 * Gives a network case its own folder tree, fixed signing values and a fixed request time, and
 * clears the time and the folder afterwards. SetUp points the shared singletons at these before
 * the case body runs. startServer() is called from the body when a case needs replies, because it
 * builds on the folder SetUp made and hands the server the same two signing constants.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "net/RequestClock.h"
#include "sim/server/AppServer.h"
#include "support/TempFolder.h"

// A fresh writable folder per case, the signing settings the test server shares, and (when asked)
// a loopback app server that the region's API base points at.
class NetFixture : public ::testing::Test {
protected:
    static constexpr const char* kSuffix = "QWERTYU";
    static constexpr const char* kMarks = "!*~";
    static constexpr long kTime = 1700000000;

    void SetUp() override {
        top_ = testing_support::TempFolder::make("orrin_netapp");
        ASSERT_FALSE(top_.empty());
        // The trailing slash matters because exists() joins by plain concatenation: "a.txt"
        // becomes ".../writable/a.txt".
        writable_ = (top_ / "writable").string() + "/";
        std::filesystem::create_directories(writable_);
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        engine::UserDefault::getInstance()->reset();
        AppSettings::getInstance()->setSigningSuffix(kSuffix);
        AppSettings::getInstance()->setFieldMarks(kMarks);
        RequestClock::fix(kTime);
    }

    void TearDown() override {
        // Stopped before the folder is removed, since the server's data folder lies inside top_.
        // The pointer is null when the case never called startServer().
        if (server_) server_->stop();
        RequestClock::reset();
        // With an error code, a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(top_, ec);
    }

    // Starts the server on a data folder of its own; files go in under dataDir().
    void startServer() {
        std::filesystem::create_directories(dataDir());
        server_ = std::make_unique<sim::AppServer>(sim::AppServer::Config{kSuffix, kMarks, dataDir()});
        ASSERT_TRUE(server_->start());
        // Reached only after a successful start, as the assertion above returns early.
        CommonManager::getInstance()->setBaseHttp(server_->baseUrl());
    }

    std::string dataDir() const { return (top_ / "server").string(); }
    std::string writable() const { return writable_; }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(writable_ + relative); }

    std::filesystem::path top_;
    std::string writable_;
    std::unique_ptr<sim::AppServer> server_;
};
