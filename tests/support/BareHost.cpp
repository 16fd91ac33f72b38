/*
 * Brings a host up around a fresh shots folder, feeds scenario text to a new runner on each call,
 * and undoes the shared engine state on destruction.
 */
#include "support/BareHost.h"

#include <filesystem>
#include <system_error>

#include "android/JavaLayer.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/platform/UserDefault.h"
#include "host/ScenarioRunner.h"
#include "support/EngineReset.h"
#include "support/TempFolder.h"

namespace testing_support {

BareHost::BareHost() {
    host::HostApp::Options options = host::HostApp::defaultOptions();
    options.startServer = false;
    options.plugRobot = false;
    shots_ = TempFolder::make("orrin-shots");
    options.shotsDir = shots_;
    app_ = std::make_unique<host::HostApp>(options, out);
    // An empty folder name stops here: setUp is skipped and ok() stays false.
    ok_ = !shots_.empty() && app_->setUp();
    engine::Director::getInstance()->setOpenGLView(engine::GLView::create("test"));
}

BareHost::~BareHost() {
    // The host goes first, while the engine singletons it runs on are still intact.
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(shots_, ignored);
    EngineReset::run();
    engine::UserDefault::getInstance()->reset();
    android::JavaLayer::getInstance()->reset();
}

int BareHost::run(const std::string& text) {
    host::ScenarioRunner runner(*app_);
    runner.setLaunchesByItself(false);
    return runner.runText(text);
}

}  // namespace testing_support
