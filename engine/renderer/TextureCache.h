#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// Textures by file. A path goes through the resolver (by default the path as given; the file
// service plugs its search-path lookup in here) and the resolved path is the cache key.
class TextureCache : public Ref {
public:
    using PathResolver = std::function<std::string(const std::string&)>;

    TextureCache() = default;
    ~TextureCache() override;

    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }
    std::string resolve(const std::string& path) const;

    // Never null. An unreadable picture is logged and gives an empty texture that is not cached,
    // so a file that appears later is read then.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeTexture(Texture2D* texture);
    // Drops textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

private:
    PathResolver resolver_;
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine
