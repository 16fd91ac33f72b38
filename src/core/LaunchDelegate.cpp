/*
 * Brings the app up to its first scene, then stops and restarts the frame loop as it leaves and
 * regains the foreground. onLaunch works in sequence on shared singletons: crash reporting first,
 * so the later steps run with it started, then the view, the resources and openers, and the splash
 * last. If the splash cannot be made, the launch ends there with no scene running.
 */
#include "core/LaunchDelegate.h"

#include <new>

#include "core/AppSettings.h"
#include "course/CourseManual.h"
#include "course/CoursePlayVideo.h"
#include "course/CourseShare.h"
#include "engine/app/CrashReporter.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/FontCache.h"
#include "shell/SplashScene.h"

void LaunchDelegate::configureSurface() {
    // The current attributes are read first and written back whole, so a field not assigned here
    // keeps its value.
    GLContextAttrs attrs = getGLContextAttrs();
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    setGLContextAttrs(attrs);
}

bool LaunchDelegate::onLaunch() {
    auto* reporter = engine::CrashReporter::getInstance();
    reporter->setChannel(kCrashChannel);
    reporter->start(AppSettings::getInstance()->getCrashReporterId(), true);

    auto* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view the director already has is kept; only its design size is set again below.
    if (!view) {
        view = engine::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_HEIGHT);

    engine::FileUtils::getInstance()->addSearchPath("res");
    // The course screens open the pages of later work through openers set here.
    CourseShare::registerOpener();
    CourseManual::registerOpener();
    CoursePlayVideo::registerOpener();
    director->getFontCache()->setFallbackFonts(AppSettings::getInstance()->getRenderFonts());

    auto* splash = new (std::nothrow) SplashScene();
    if (!splash) {
        engine::log("LaunchDelegate: no memory for the splash scene");
        return true;
    }
    if (!splash->init()) {
        // A scene that failed its init is never handed to the director.
        splash->release();
        return true;
    }
    // Hands over the reference that new gave, so no release follows here, unlike on the failed
    // init above.
    splash->autorelease();
    director->runWithScene(splash);
    return true;
}

void LaunchDelegate::onBackground() { engine::Director::getInstance()->stopAnimation(); }

void LaunchDelegate::onForeground() { engine::Director::getInstance()->startAnimation(); }
