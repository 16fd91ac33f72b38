#include "shell/SplashScene.h"

#include <algorithm>
#include <string>

#include "core/CommonManager.h"
#include "core/PackageInstall.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "net/CourseManager.h"
#include "net/KelHttpClient.h"
#include "platform/DataTolstatService.h"
#include "platform/LoginService.h"
#include "shell/LoginScene.h"
#include "shell/MainMenuScene.h"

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
    DataTolstatService::getInstance()->recordPage("splash");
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

    // What a kill left half done: copies of saves that never reached their rename, and course
    // installs, whose swap is finished (or staging dropped) before anything reads a course.
    files->removeUnfinishedWrites(writable);
    PackageInstall::recover();

    // The store is loaded from its files before any request can bring a course list.
    CourseManager::getInstance()->init();

    // Both replies arrive later; start-up does not wait for them.
    if (auto client = KelHttpClient::create()) client->checkVersion();
    if (auto client = KelHttpClient::create()) client->getNotice();

    // A stored user goes home, and the server login is refreshed only once the home is built (it
    // never waits for it); else the login scene. A home that cannot be built gives the login
    // scene; without either the splash stays, since a failed scene must not be handed over.
    engine::Scene* next = nullptr;
    if (!LoginService::getInstance()->getUserUuid().empty()) {
        next = MainMenuScene::build();
        if (next) {
            LoginService::getInstance()->updateTime();
        } else {
            engine::log("SplashScene::gameInit: the home scene cannot be built; the login scene instead");
        }
    }
    if (!next) next = LoginScene::build();
    if (!next) {
        engine::log("SplashScene::gameInit: the login scene cannot be built; the splash stays");
        return;
    }
    auto* director = engine::Director::getInstance();
    if (first) {
        director->runWithScene(next);
    } else {
        director->replaceScene(next);
    }
}
