#include "support/EngineReset.h"

#include "engine/app/Device.h"
#include "engine/base/Director.h"

namespace testing_support {

void EngineReset::run() {
    engine::Director::getInstance()->reset();
    engine::Device::getInstance()->reset();
}

}  // namespace testing_support
