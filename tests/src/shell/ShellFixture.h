#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "android/standins/SimRadio.h"
#include "ble/BlueService.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/DeviceInfo.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "net/RequestClock.h"
#include "platform/LoginService.h"
#include "sim/server/AppServer.h"
#include "support/EngineReset.h"
#include "engine/network/TransferWorker.h"
#include "support/FrameDriver.h"
#include "support/MainLoopWaiter.h"
#include "support/TempFolder.h"
#include "support/TouchInjector.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

// The shell's screens on the repository's own resources: a writable folder and store of their
// own, a 2048-wide screen (or another width), a record of the dialogs shown, and on request the
// local server (in-process, the API bases pointed at it) and the simulated controller stepped on
// the frame loop. Frames are 1/64 s.
class ShellFixture : public ::testing::Test {
protected:
    static constexpr const char* kSuffix = "QWERTYU";
    static constexpr const char* kMarks = "!*~";

    struct Dialog {
        std::string title;
        std::string text;
        std::string name;
    };

    void SetUp() override {
        top_ = testing_support::TempFolder::make("orrin-shell");
        ASSERT_FALSE(top_.empty());
        testing_support::EngineReset::run();
        engine::LayoutLoader::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
        files->setSearchPaths({"res"});
        files->setWritablePath(top_ + "writable/");
        std::filesystem::create_directories(top_ + "writable/");
        engine::UserDefault::getInstance()->reset();
        android::JavaLayer::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
        LoginService::destroyInstance();
        AppSettings::getInstance()->setSigningSuffix(kSuffix);
        AppSettings::getInstance()->setFieldMarks(kMarks);
        RequestClock::fix(1700000000);
        setView(2048);
        BlueService::getInstance();
        BlueService::installNativeMethods();
        DialogFactory::getInstance()->setDialogObserver(
            [this](const std::string& title, const std::string& text, const std::string& name, PopMenu*) {
                dialogs.push_back(Dialog{title, text, name});
            });
    }

    void TearDown() override {
        settle();
        if (radio_) radio_->detachFromFrameLoop();
        DialogFactory::getInstance()->setDialogObserver(nullptr);
        testing_support::EngineReset::run();
        if (server_) server_->stop();
        CommonManager::destroyInstance();
        LoginService::destroyInstance();
        android::NativeCallbacks::getInstance()->clear();
        android::JavaLayer::getInstance()->reset();
        engine::LayoutLoader::getInstance()->reset();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        RequestClock::reset();
        AppSettings::getInstance()->resetToDefaults();
        std::error_code ignored;
        std::filesystem::remove_all(top_, ignored);
    }

    // Requests and downloads still under way are delivered (a reset would drop their results).
    void settle() {
        testsupport::MainLoopWaiter::waitUntil([] { return engine::TransferWorker::inFlight() == 0; });
        frames.step(2);
    }
    // A fresh engine (scenes, actions, listeners, render view) on a screen of that width; the
    // app's singletons and the store stay.
    void restart(float screenWidth = 2048) {
        settle();
        testing_support::EngineReset::run();
        setView(screenWidth);
    }

    // A screen of that width at the design height 1536.
    static void setView(float width) {
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, width, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
    }
    static float width() { return engine::Director::getInstance()->getVisibleSize().width; }

    void runScene(engine::Scene* scene) { engine::Director::getInstance()->runWithScene(scene); }
    static engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

    // The local server on a data folder of its own, with these accounts (user id to uuid).
    void startServer(const std::map<std::string, std::string>& accounts = {}) {
        std::filesystem::create_directories(top_ + "server");
        server_ = std::make_unique<sim::AppServer>(sim::AppServer::Config{kSuffix, kMarks, top_ + "server"});
        for (const auto& [uid, uuid] : accounts) server_->setAccount(uid, uuid);
        ASSERT_TRUE(server_->start());
        for (int region = 0; region < 3; ++region) AppSettings::getInstance()->setApiBase(region, server_->baseUrl());
        CommonManager::getInstance()->setBaseHttp(server_->baseUrl());
    }

    // The simulated controller with these modules, connected on the frame loop; the app's module
    // list then holds them as the connection screen would list them.
    void connectRobot(const std::vector<DeviceInfo>& modules) {
        radio_ = std::make_shared<android::SimRadio>();
        for (const DeviceInfo& m : modules) radio_->controller().addModule(sim::SimModule::ofType(m.type, static_cast<uint32_t>(m.id), static_cast<uint8_t>(m.colorId)));
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(radio_);
        radio_->attachToFrameLoop();
        BlueService::getInstance()->connect(radio_->controller().address());
        for (int i = 0; i < 64 && !BlueService::getInstance()->getIsConnected(); ++i) frames.step();
        ASSERT_TRUE(BlueService::getInstance()->getIsConnected());
        CommonManager::getInstance()->setDeviceList(modules);
    }
    sim::SimController& robot() { return radio_->controller(); }

    static DeviceInfo motor(int id, int colour) {
        DeviceInfo m;
        m.id = id;
        m.colorId = colour;
        m.type = 17091;
        return m;
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static android::JavaLayer* java() { return android::JavaLayer::getInstance(); }
    static size_t analytics(const std::string& kind, const std::string& name) {
        return java()->dataTolstatHelper().count(kind, name);
    }
    static std::vector<std::string> musicPlayed() {
        std::vector<std::string> out;
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls()) {
            if (call.op == engine::SimpleAudioEngine::Op::PlayBackgroundMusic) out.push_back(call.file);
            if (call.op == engine::SimpleAudioEngine::Op::StopBackgroundMusic) out.push_back("stop");
        }
        return out;
    }

    // The first node of that name under the running scene (pre-order), or null.
    template <class T = engine::Node>
    static T* find(const std::string& name, engine::Node* root = nullptr) {
        return dynamic_cast<T*>(testing_support::TouchInjector::findNode(root ? root : runningScene(), name));
    }
    // The first node of that class under the running scene (pre-order), or null.
    template <class T>
    static T* findClass(engine::Node* root = nullptr) {
        if (!root) root = runningScene();
        if (!root) return nullptr;
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        for (engine::Node* child : root->getChildren()) {
            if (auto* hit = findClass<T>(child)) return hit;
        }
        return nullptr;
    }
    // A listener at the scene itself, the lowest in the touch order: how many touches reach below
    // everything on the scene.
    void countTouchesReachingTheScene() {
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below,
                                                                                                      runningScene());
    }

    // Taps the centre of a button the way a finger does.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touches.tap(testing_support::TouchInjector::worldCenter(node));
    }

    std::string top_;
    std::unique_ptr<sim::AppServer> server_;
    std::shared_ptr<android::SimRadio> radio_;
    std::vector<Dialog> dialogs;
    int touchesBelow = 0;
    testing_support::FrameDriver frames;
    testing_support::TouchInjector touches;
};
