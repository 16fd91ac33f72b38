#include "shell/SplashScene.h"

#include <algorithm>
#include <string>

#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"

bool SplashScene::init() {
    engine::Scene::init();

    const std::string file = CommonManager::getInstance()->getResByName(kPicture);
    engine::Sprite* picture = engine::Sprite::create(file);
    if (picture) {
        auto* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        picture->setPosition(engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        const engine::Size size = picture->getContentSize();
        // A picture that could not be read has no size to scale by; it stays an empty sprite.
        if (size.width > 0.0f && size.height > 0.0f) {
            picture->setScale(std::max(visible.width / size.width, visible.height / size.height));
        } else {
            engine::log("SplashScene: picture %s has no size", file.c_str());
        }
        addChild(picture);
    }

    scheduleOnce([](float) { gameInit(false); }, kShowSeconds, kTimerKey);
    return true;
}

void SplashScene::onEnter() {
    // The analytics page "splash" is recorded here once the analytics service is part of the app.
    engine::Scene::onEnter();
}

void SplashScene::gameInit(bool first) {
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath("course/base");
    const std::string writable = files->getWritablePath();
    files->addSearchPath(writable);

    for (const char* folder : kWorkFolders) {
        const std::string path = writable + folder;
        // A folder that cannot be made is missing later; what is written into it fails there.
        if (!files->isDirectoryExist(path)) files->createDirectory(path);
    }

    // Still to come here, in order: the course store, the version check and the notice request,
    // then the home scene (stored user, with the login refresh after it) or the login scene,
    // handed over as the first scene when `first`, else replacing the splash.
    (void)first;
}
