#pragma once

#include "engine/scene/Scene.h"

// The first scene: the localised splash picture for 3.0 s, then the rest of start-up
// (gameInit). Shown once per process.
class SplashScene : public engine::Scene {
public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr const char* kPicture = "res/bg/lbg";
    static constexpr const char* kTimerKey = "gameInit";

    SplashScene() = default;

    // The picture, covering the visible area, and the one-shot start-up timer. Always true.
    bool init() override;
    void onEnter() override;

    // The start-up continuation: search paths, work folders, what kills left half done, the
    // course store, the version check and the notice request, then the home scene (a stored user)
    // or the login scene, as the first scene when `first`, else replacing the running one.
    static void gameInit(bool first);

    // The folders under the writable path that start-up makes sure of, in order.
    static constexpr const char* kWorkFolders[] = {"course/courseIcon/", "course/base/", "notice/"};
};
