#pragma once

// Initialises a freshly allocated scene (null passes through). A scene that fails goes at once,
// after what it built so far has stopped: nodes with actions are held by the action manager.
template <class S>
S* finishSceneBuild(S* scene) {
    if (!scene) return nullptr;
    if (!scene->init()) {
        scene->cleanup();
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}
