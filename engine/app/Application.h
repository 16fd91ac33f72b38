#pragma once

#include <functional>

namespace engine {

// Base of the app's delegate. The platform start-up hook creates the delegate; the host then
// runs the application, which configures the surface and calls the launch callback.
class Application {
public:
    // Bits of the render surface the delegate asks for before the surface exists.
    struct GLContextAttrs {
        int red = 5;
        int green = 6;
        int blue = 5;
        int alpha = 0;
        int depth = 16;
        int stencil = 0;
        int multisamplingCount = 0;
    };

    using StartupHook = std::function<void()>;

    // The newest delegate becomes the current application.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application, or null before the start-up hook made one.
    static Application* getInstance();

    virtual void configureSurface() {}
    virtual bool onLaunch() { return true; }
    virtual void onBackground() {}
    virtual void onForeground() {}

    void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }
    const GLContextAttrs& getGLContextAttrs() const { return attrs_; }

    // The platform's start-up hook (the app's creates its delegate); kept until replaced.
    static void setStartupHook(StartupHook hook);
    // What the platform does when the activity is created: the hook, then configureSurface and
    // onLaunch of the current application. False when no application exists or launch fails.
    static bool runApplication();
    static void enterBackground();
    static void enterForeground();

private:
    GLContextAttrs attrs_;
};

}  // namespace engine
