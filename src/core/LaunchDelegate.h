#pragma once

#include "engine/app/Application.h"

// The app's delegate to the engine: sets up the surface, launches the app with its splash scene
// and stops and restarts the frame loop around the background.
class LaunchDelegate : public engine::Application {
public:
    LaunchDelegate() = default;
    ~LaunchDelegate() override = default;

    // 8-bit colour and alpha, 24-bit depth, 8-bit stencil; multisampling left alone.
    void configureSurface() override;
    // Crash reporter, render view "orrin", stats off, 1/60 s frames, 2048 x 1536 fixed height,
    // search path "res", the settings' render fonts to the engine, then the splash as the first
    // scene. Always true.
    bool onLaunch() override;
    // Stops the frame loop; nothing is saved or paused.
    void onBackground() override;
    // Starts the frame loop again; sounds are not touched.
    void onForeground() override;

    static constexpr const char* kCrashChannel = "android_cn";
    static constexpr const char* kViewName = "orrin";
    static constexpr float kDesignWidth = 2048.0f;
    static constexpr float kDesignHeight = 1536.0f;
};
