/*
 * Builds a node around a mesh parsed from disk, by way of path lookup, a size check and the
 * parser, and logs the reason when one of these refuses the file.
 */
#include "engine/3d/Sprite3D.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    auto* sprite = new (std::nothrow) Sprite3D();
    if (!sprite) return nullptr;
    if (!sprite->initWithFile(modelPath)) {
        // The object is not in the autorelease pool yet, so a failed init has to delete it
        // directly; autorelease() comes only after init has succeeded.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Sprite3D::initWithFile(const std::string& modelPath) {
    if (!Node::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(modelPath);
    if (path.empty() || !files->isFileExist(path)) {
        log("Sprite3D: model %s not found", modelPath.c_str());
        return false;
    }
    // The size first, so a huge file is never read.
    const long size = files->getFileSize(path);
    // A file of exactly 4194304 bytes still passes; a negative size is refused as well.
    if (size < 0 || static_cast<unsigned long>(size) > Mesh::kMaxBytes) {
        log("Sprite3D: model %s refused: larger than %zu bytes", modelPath.c_str(), Mesh::kMaxBytes);
        return false;
    }
    const FileUtils::Data bytes = files->getDataFromFile(path);
    std::string reason;
    if (!Mesh::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), mesh_, reason)) {
        log("Sprite3D: model %s refused: %s", modelPath.c_str(), reason.c_str());
        return false;
    }
    // Recorded only once the mesh has parsed, so a refused file leaves modelFile_ as it was.
    modelFile_ = path;
    return true;
}

bool Sprite3D::setTexture(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty() || !files->isFileExist(path)) {
        log("Sprite3D: texture %s not found", file.c_str());
        return false;
    }
    textureFile_ = path;
    return true;
}

}  // namespace engine
