#pragma once

#include <filesystem>
#include <string>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "programming/model/ElementOperation.h"

// What a harness that builds blocks needs: the repository's resources, a writable folder of its
// own (`folder` under the temporary folder) and an editing canvas on a running scene.
inline engine::Node* programCanvas(const std::string& folder) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    const std::filesystem::path writable = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(writable);
    files->setWritablePath(writable.string() + "/");
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    engine::Node* canvas = engine::Node::create();
    director->getRunningScene()->addChild(canvas);
    ElementOperation::getInstance()->setCruEditingLayer(canvas);
    return canvas;
}
