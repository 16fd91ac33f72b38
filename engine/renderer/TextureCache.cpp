/*
 * Hands out shared textures, loading one only when its key is not yet in textures_. That map owns
 * the references; byName_ is a shortcut from requested names to the same textures and owns
 * nothing. Hence each path that takes a texture out also calls forgetNames before the release, or
 * a later addImage could return a destroyed texture.
 */
#include "engine/renderer/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::resolve(const std::string& path) const {
    if (path.empty()) return path;
    std::string resolved = resolver_ ? resolver_(path) : FileUtils::getInstance()->fullPathForFilename(path);
    // A failed lookup falls back to the name itself, so the key is empty only for an empty path.
    return resolved.empty() ? path : resolved;
}

TextureCache::Map::const_iterator TextureCache::find(const std::string& key) const {
    auto it = textures_.find(resolve(key));
    return it != textures_.end() ? it : textures_.find(key);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    // The default resolver gives an absolute name back as it is: skip the copy for it.
    const bool asGiven = !resolver_ && files->isAbsolutePath(path);
    // The shortcut is limited to the default resolver, whose results are tied to the generation
    // counter; a custom resolver's answers may change without moving it.
    const bool byName = !resolver_ && !asGiven && !path.empty();
    if (byName) {
        const uint64_t generation = files->getGeneration();
        if (generation != namesGeneration_) {
            // Only the names are dropped. The textures stay, and a name that resolves to the same
            // path finds its texture again.
            forgetNames();
            namesGeneration_ = generation;
        }
        auto known = byName_.find(path);
        if (known != byName_.end()) return known->second;
    }
    std::string resolved;
    if (!asGiven) resolved = resolve(path);
    const std::string& key = asGiven ? path : resolved;
    auto it = textures_.find(key);
    Texture2D* texture = it != textures_.end() ? it->second : nullptr;
    if (!texture) {
        // The initial reference of a new texture becomes the cache's own, so there is no retain
        // when it is stored.
        texture = new (std::nothrow) Texture2D();
        if (!texture) return nullptr;
        if (!texture->initWithFile(key)) {
            // This texture is in neither map. The autorelease pool takes its only reference, so a
            // caller that keeps it must retain it.
            texture->autorelease();
            return texture;
        }
        textures_.emplace(key, texture);
    }
    if (byName) byName_.emplace(path, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (key.empty()) {
        log("TextureCache: an image needs a key");
        return nullptr;
    }
    auto it = textures_.find(key);
    // The key decides before the image is looked at, so even a null image gives back the texture
    // already there.
    if (it != textures_.end()) return it->second;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    textures_.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = find(key);
    return it == textures_.end() ? nullptr : it->second;
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    // Scans by pointer, so the cost grows with the number of textures.
    for (const auto& entry : textures_) {
        if (entry.second == texture) return entry.first;
    }
    return {};
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = find(key);
    if (it == textures_.end()) return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    forgetNames();
    texture->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            forgetNames();
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. Releases wait until the loop is over, so no
        // destructor runs while the map is being walked.
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    if (!unused.empty()) forgetNames();
    for (Texture2D* texture : unused) texture->release();
}

void TextureCache::removeAllTextures() {
    forgetNames();
    Map textures;
    // Swapping into a local map leaves the cache empty before the first release, so a destructor
    // that reaches back into it finds no stale entry.
    textures.swap(textures_);
    for (auto& entry : textures) entry.second->release();
}

}  // namespace engine
