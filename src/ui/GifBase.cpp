#include "ui/GifBase.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "ui/Bitmap.h"

engine::Texture2D* GifBase::createTexture(Bitmap* bitmap, int index, bool useCache) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    const std::string name = getGifFrameName(index);
    if (useCache) {
        if (engine::Texture2D* cached = cache->getTextureForKey(name)) return cached;
    }
    if (!bitmap || !bitmap->valid() || index == -1) return nullptr;
    // Held here only: nothing of a frame may wait in the autorelease pool, so that a sprite
    // destroyed within the frame that made it can tell which pictures it alone still uses.
    engine::RefPtr<engine::Image> image(new (std::nothrow) engine::Image());
    if (!image) return nullptr;
    image->release();
    if (!image->initWithRawData(bitmap->bytes(), bitmap->pixelCount() * 4, bitmap->width, bitmap->height, 8,
                                false)) {
        return nullptr;
    }
    cache->removeTextureForKey(name);
    return cache->addImage(image.get(), name);
}

std::string GifBase::getGifFrameName(int /*index*/) { return gifPath; }

void GifBase::update(float dt) {
    if (dt > 1.0f) return;
    updateGif(dt > 0.0f ? static_cast<unsigned int>(dt * 1000.0f) : 0u);
}
