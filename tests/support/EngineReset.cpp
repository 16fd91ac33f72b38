#include "support/EngineReset.h"

#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/media/VideoDurationRegistry.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/SpriteFrameCache.h"

namespace testing_support {

void EngineReset::run() {
    // Frames hold textures, so they go before the director empties the texture cache.
    engine::SpriteFrameCache::getInstance()->reset();
    engine::Director::getInstance()->reset();
    engine::Device::getInstance()->reset();
    engine::GLProgramCache::getInstance()->reset();
    engine::SimpleAudioEngine::getInstance()->reset();
    engine::VideoDurationRegistry::getInstance()->reset();
}

}  // namespace testing_support
