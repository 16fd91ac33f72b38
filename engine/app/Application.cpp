/*
 * Keeps one current application and passes the platform's launch, background and foreground calls
 * on to it. The constructor registers the object, and the destructor withdraws it only if no newer
 * one has taken its place. Launching runs the start-up hook first, since that may be what creates
 * the application.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

// A local static is ready from its first use, so an application built during static initialisation
// can register too.
Application*& current() {
    static Application* app = nullptr;
    return app;
}

Application::StartupHook& startupHook() {
    static Application::StartupHook hook;
    return hook;
}

}  // namespace

Application::Application() { current() = this; }

Application::~Application() {
    // A replaced delegate is destroyed after its successor took over.
    if (current() == this) current() = nullptr;
}

Application* Application::getInstance() { return current(); }

void Application::setStartupHook(StartupHook hook) { startupHook() = std::move(hook); }

bool Application::runApplication() {
    if (startupHook()) startupHook()();
    Application* app = current();
    if (!app) {
        log("Application: no application to run");
        return false;
    }
    app->configureSurface();
    return app->onLaunch();
}

void Application::enterBackground() {
    if (Application* app = current()) app->onBackground();
}

void Application::enterForeground() {
    if (Application* app = current()) app->onForeground();
}

}  // namespace engine
