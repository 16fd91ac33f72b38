#include "engine/renderer/TextureCache.h"

#include <vector>

#include "engine/renderer/Texture2D.h"

namespace engine {

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::resolve(const std::string& path) const {
    if (path.empty() || !resolver_) return path;
    std::string resolved = resolver_(path);
    return resolved.empty() ? path : resolved;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = resolve(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithFile(key)) {
        texture->autorelease();
        return texture;
    }
    textures_.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(resolve(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = textures_.find(resolve(path));
    if (it == textures_.end()) return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture2D* texture : unused) texture->release();
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture2D*> textures;
    textures.swap(textures_);
    for (auto& entry : textures) entry.second->release();
}

}  // namespace engine
