#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

// Textures by key; the cache holds one reference to each texture it keeps.
//
// A picture file goes through the resolver and its resolved path is the key. The default resolver
// is the file utilities' search-path lookup; a name that does not resolve is used as given. Images
// are kept under the key given. Lookups and removals by key try the resolved name first, then the
// key as given, so both kinds of entry are found.
//
// With the default resolver, addImage also remembers which texture each name asked for came to,
// until the file utilities' generation moves or a texture leaves the cache: building the same
// layout again finds its pictures without resolving their names.
class TextureCache : public Ref {
public:
    using PathResolver = std::function<std::string(const std::string&)>;

    TextureCache() = default;
    ~TextureCache() override;

    // Replaces the default resolver; an empty function restores it.
    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }
    std::string resolve(const std::string& path) const;

    // Never null. An unreadable picture is logged and gives an empty texture that is not cached,
    // so a file that appears later is read then.
    Texture2D* addImage(const std::string& path);
    // A texture of the image's pixels under key. An existing texture of that key is returned as
    // it is (remove it first to replace it). Null for a null or empty image or an empty key.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a cached texture is kept under; empty when it is not cached.
    std::string getKeyForTexture(const Texture2D* texture) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

private:
    using Map = std::unordered_map<std::string, Texture2D*>;
    Map::const_iterator find(const std::string& key) const;
    void forgetNames() {
        if (!byName_.empty()) byName_.clear();
    }

    PathResolver resolver_;
    Map textures_;
    Map byName_;                    // names as asked for, to textures kept in textures_
    uint64_t namesGeneration_ = 0;  // the file utilities' generation byName_ holds for
};

}  // namespace engine
