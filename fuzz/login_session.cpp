// The login scene meets taps, back keys, answers of the account provider (late, doubled or
// unasked for) and every outcome of the server login, in any order, against the local server run
// in-process. Whatever the order: no loading layer outlives a sign-in's result, the scene is the
// login scene or the home scene, and the stored user keys are those of one sign-in or all
// cleared.
//
// Input: operations of two bytes each. The server's threads are kept out of the coverage
// (cmake/fuzz-coverage-ignore.txt), so that the same seed gives the same runs.
#include <cstddef>
#include <cstdint>
#include <ctime>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "android/JavaLayer.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/network/HttpClient.h"
#include "engine/network/TransferWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "platform/LoginService.h"
#include "shell/LoginScene.h"
#include "shell/MainMenuScene.h"
#include "sim/server/AppServer.h"
#include "ui/PopMenu.h"

namespace {

constexpr const char* kSuffix = "QWERTYU";
constexpr const char* kMarks = "!*~";

// What a provider reports: user id, name, picture.
const char* const kUsers[][3] = {{"10001", "orrin", ""}, {"42", "Ann", ""}, {"77", "Bo", ""}, {"", "", ""}};
const char* const kUuids[] = {"u-123", "u-42"};

struct Rig {
    std::unique_ptr<sim::AppServer> server;
};

Rig& rig() {
    static Rig* made = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        const auto writable = std::filesystem::temp_directory_path() / "orrin-fuzz-login/";
        std::filesystem::create_directories(writable);
        files->setWritablePath(writable.string());
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
        AppSettings::getInstance()->setSigningSuffix(kSuffix);
        AppSettings::getInstance()->setFieldMarks(kMarks);
        auto* r = new Rig();
        r->server = std::make_unique<sim::AppServer>(sim::AppServer::Config{kSuffix, kMarks, ""});
        if (!r->server->start()) __builtin_trap();
        for (int region = 0; region < 3; ++region) AppSettings::getInstance()->setApiBase(region, r->server->baseUrl());
        CommonManager::getInstance()->setBaseHttp(r->server->baseUrl());
        android::JavaLayer::getInstance()->loginHelper().settings().answer = android::LoginHelper::Answer::Silent;
        // One request at a time: results come back in the order they were asked for, whatever the
        // threads' timing, so a seed replays the same run.
        engine::HttpClient::getInstance()->setMaxConcurrentRequests(1);
        return r;
    }();
    return *made;
}

engine::Scene* running() {
    auto* director = engine::Director::getInstance();
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

// Until the network thread has handed its results to the main thread. Kept out of the coverage
// libFuzzer sees (plain C calls only): how often this turns is a matter of timing, not of the
// input.
__attribute__((no_sanitize("coverage"))) void waitForTheNetwork() {
    const std::time_t deadline = std::time(nullptr) + 20;
    while (engine::TransferWorker::inFlight() > 0) {
        if (std::time(nullptr) > deadline) __builtin_trap();
        ::usleep(50);
    }
}

// One frame, once what the network had under way has come back.
void frame() {
    waitForTheNetwork();
    engine::Director::getInstance()->mainLoop(1.0f / 60);
}

// A sign-in still waits for the provider, its request or its result. A finished request is handed
// to the main thread before it stops counting as in flight, so asked in this order a result on its
// way is never missed. Every part is asked each time and the answer kept out of the coverage, as
// it depends on the network's timing.
__attribute__((no_sanitize("coverage"))) bool signInUnderWay() {
    const bool provider = LoginService::getInstance()->getIsLogin();
    const bool requests = engine::TransferWorker::inFlight() > 0;
    const bool results = engine::Director::getInstance()->hasPostedTasks();
    return provider | requests | results;
}

void tap(engine::Node* node) {
    if (!node || !node->isVisible()) return;
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->touchesBegan({0}, {centre});
    view->touchesEnded({0}, {centre});
}

void check(const std::set<std::tuple<std::string, std::string, std::string>>& reported) {
    engine::Scene* scene = running();
    if (!dynamic_cast<LoginScene*>(scene) && !dynamic_cast<MainMenuScene*>(scene)) __builtin_trap();
    // With no sign-in waiting for an answer, no loading layer is left.
    auto* shown = engine::Director::getInstance()->getRunningScene();
    const bool loading = shown && KelTool::getNodeByName("loading", shown);
    if (loading && !signInUnderWay()) __builtin_trap();

    auto* store = engine::UserDefault::getInstance();
    const std::string uid = store->getStringForKey("uid");
    const std::string uuid = store->getStringForKey("uuid");
    const std::string name = store->getStringForKey("uname");
    const std::string picture = store->getStringForKey("upic");
    const bool cleared = uid.empty() && uuid.empty() && name.empty() && picture.empty();
    if (cleared) return;
    if (!reported.count({uid, name, picture})) __builtin_trap();
    if (!uuid.empty() && uuid != kUuids[0] && uuid != kUuids[1]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig& r = rig();
    sim::AppServer& server = *r.server;
    server.clearOverrides();
    server.setAccount("10001", kUuids[0]);
    server.setAccount("42", kUuids[1]);
    server.removeAccount("77");
    LoginService::getInstance()->loginOut();
    auto& provider = android::JavaLayer::getInstance()->loginHelper();

    auto* director = engine::Director::getInstance();
    LoginScene* first = LoginScene::build();
    if (!first) __builtin_trap();
    director->replaceScene(first);
    frame();

    std::set<std::tuple<std::string, std::string, std::string>> reported;
    for (size_t at = 0; at + 1 < size && at < 128; at += 2) {
        const uint8_t op = data[at];
        const uint8_t arg = data[at + 1];
        engine::Scene* scene = director->getRunningScene();
        switch (op % 8) {
        case 0:  // sign in
            tap(KelTool::getNodeByName("tol", scene));
            break;
        case 1:  // the visitor
            tap(KelTool::getNodeByName("qq", scene));
            break;
        case 2: {
            engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
            director->getEventDispatcher()->dispatchEvent(&press);
            break;
        }
        case 3: {  // the provider answers, asked or not
            const char* const* user = kUsers[arg % 4];
            if (arg & 0x80) {
                provider.reportError(arg % 6);
            } else {
                reported.insert({user[0], user[1], user[2]});
                provider.reportSuccess(user[0], user[1], user[2], 4);
            }
            break;
        }
        case 4:  // what the server makes of the next login
            server.clearOverrides();
            switch (arg % 6) {
            case 0: break;  // by its accounts
            case 1: server.setReply("LoginZan", "user_login", R"({"error":7,"info":null})"); break;
            case 2: server.setFault("LoginZan", "user_login", sim::ServerFault::withStatus(500)); break;
            case 3: server.setFault("LoginZan", "user_login", sim::ServerFault::emptyBody()); break;
            case 4: server.setFault("LoginZan", "user_login", sim::ServerFault::notJson()); break;
            default: server.setReply("LoginZan", "user_login", R"({"error":0,"info":{}})"); break;
            }
            break;
        case 5:  // the consent or a help page goes
            if (engine::Node* page = KelTool::getNodeByName("WebPropLayer", scene)) page->removeFromParent();
            break;
        case 6:  // a dialog answered
            for (const char* button : {"ok", "cancel"}) {
                auto* dialog = dynamic_cast<PopMenu*>(KelTool::getNodeByName(arg & 1 ? "popscene" : "dialog", scene));
                if (dialog) tap(KelTool::getNodeByName(button, dialog));
                if (dialog) break;
            }
            break;
        default:  // time passes; now and then the user logs out
            if (arg == 0xff) {
                LoginService::getInstance()->loginOut();
                if (LoginScene* login = LoginScene::build()) director->replaceScene(login);
            }
            for (int i = 0; i <= arg % 4; ++i) frame();
            break;
        }
        check(reported);
    }
    for (int i = 0; i < 4; ++i) frame();
    check(reported);
    return 0;
}
