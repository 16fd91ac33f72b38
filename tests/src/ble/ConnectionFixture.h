#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "android/standins/SimRadio.h"
#include "ble/BlueCommon.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Random.h"
#include "engine/base/WeakPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "sim/SimFrame.h"
#include "support/EngineReset.h"
#include "support/TempFolder.h"
#include "support/TouchInjector.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

// The connection screens against the simulated peers, on the frame clock: the repository's own
// layouts, pictures and English texts, a running scene on a 2048 x 1536 view, the radio plugged in
// behind the BluetoothUtils stand-in and stepped with every frame. The guides are marked as seen
// unless a test asks for them. Dialogs are the dialog factory's own, recorded as shown.
class ConnectionFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64;

    struct Shown {
        std::string text;
        engine::WeakPtr<PopMenu> menu;
    };

    void SetUp() override {
        writable_ = testing_support::TempFolder::make("orrin-connect");
        ASSERT_FALSE(writable_.empty());
        testing_support::EngineReset::run();
        engine::LayoutLoader::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot((std::filesystem::path(ORRIN_RES_DIR) / "..").lexically_normal().string());
        files->setSearchPaths({"res"});
        files->setWritablePath(writable_);
        auto* store = engine::UserDefault::getInstance();
        store->reset();
        store->setIntegerForKey("language", 2);
        store->setBoolForKey("phoneLanguage", true);
        for (const char* guide : {"bleGuide", "devlistGuide", "coloreditGuide"}) store->setBoolForKey(guide, !guides());
        // Nothing listens there: the firmware list stays as a test sets it.
        for (int region = 0; region < AppSettings::kApiBaseCount; ++region) {
            AppSettings::getInstance()->setApiBase(region, "http://127.0.0.1:1/");
        }
        engine::Random::getInstance()->seed(7);

        android::JavaLayer::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
        CommonManager::getInstance()->setSerialReporter([this](const std::string& sn) { serials.push_back(sn); });
        BlueService::getInstance()->setDialogHandler(nullptr);
        BlueService::installNativeMethods();
        BlueDataManager::getInstance()->stopCheckBlueOff();

        radio = std::make_shared<android::SimRadio>();
        robot().setVersion({1, 0, 0, 0});
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(radio);
        radio->attachToFrameLoop();

        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        DialogFactory::getInstance()->setDialogObserver(
            [this](const std::string&, const std::string& text, const std::string&, PopMenu* menu) {
                dialogs.push_back(Shown{text, engine::WeakPtr<PopMenu>(menu)});
            });
        step();
    }

    void TearDown() override {
        DialogFactory::getInstance()->setDialogObserver(nullptr);
        // A link left up ends with the test, and the hub starts afresh.
        if (BlueService::getInstance()->getLinkUp()) BlueService::getInstance()->deviceDisconnected();
        CommonManager::destroyInstance();
        radio->detachFromFrameLoop();
        android::JavaLayer::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
        engine::LayoutLoader::getInstance()->reset();
        testing_support::EngineReset::run();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        std::error_code ignored;
        std::filesystem::remove_all(writable_, ignored);
    }

    // Whether the first-use guides are to be shown.
    virtual bool guides() const { return false; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(kDt);
            ++frames_;
        }
    }
    // Frames until `done` holds, at most `limit`; true when it held.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
    double seconds() const { return frames_ * static_cast<double>(kDt); }

    sim::SimController& robot() { return radio->controller(); }
    BlueCommon* openHost(BlueType type = BLUE_TYPE_SCAN) {
        BlueCommon* host = BlueCommon::create(type);
        if (host) scene->addChild(host, 1);
        return host;
    }
    engine::Node* host() const { return scene->getChildByName("BlueCommon"); }

    // The kinds of request the controller received, in order.
    std::vector<sim::SimRequest> requests() const {
        std::vector<sim::SimRequest> kinds;
        for (const sim::SimReceived& r : radio->controller().received()) kinds.push_back(r.request);
        return kinds;
    }
    size_t count(sim::SimRequest kind) const {
        const std::vector<sim::SimRequest> kinds = requests();
        return static_cast<size_t>(std::count(kinds.begin(), kinds.end(), kind));
    }
    // The values of one analytics event, in order.
    static std::vector<int> analytics(const std::string& name) {
        std::vector<int> values;
        for (const auto& e : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
            if (e.name == name) values.push_back(e.value);
        }
        return values;
    }
    static std::vector<std::string> callsTo(const std::string& method) {
        std::vector<std::string> first;
        for (const auto& call : android::JavaLayer::getInstance()->registry().callsTo("BluetoothUtils", method)) {
            first.push_back(call.args.empty() ? "" : call.args[0].describe());
        }
        return first;
    }
    static std::string text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

    // The dialog on the scene, if one is open.
    PopMenu* openDialog() const { return dynamic_cast<PopMenu*>(scene->getChildByName("dialog")); }
    // Taps the open dialog's OK; false when none is open.
    bool answerOk() {
        PopMenu* menu = openDialog();
        engine::Node* ok = menu ? testing_support::TouchInjector::findNode(menu, "ok") : nullptr;
        if (!ok) return false;
        touches.tap(testing_support::TouchInjector::worldCenter(ok));
        return true;
    }
    bool tap(const std::string& name) { return touches.tapNode(name); }

    // Frames until the host is gone, at most `seconds`, answering each dialog that stays open
    // for half a second (the battery dialogs wait for it); true when it went.
    bool runUntilHostGone(double limit) {
        int openFor = 0;
        return until(
            [&] {
                if (!host()) return true;
                openFor = openDialog() ? openFor + 1 : 0;
                if (openFor > 32) {
                    answerOk();
                    openFor = 0;
                }
                return false;
            },
            static_cast<int>(limit / kDt));
    }

    std::shared_ptr<android::SimRadio> radio;
    engine::Scene* scene = nullptr;
    std::vector<Shown> dialogs;
    std::vector<std::string> serials;
    testing_support::TouchInjector touches;

private:
    std::string writable_;
    uint64_t frames_ = 0;
};
