#include "ble/BlueCommon.h"

BlueCommon* BlueCommon::create() { return createWithCsb<BlueCommon>(kLayout); }

BlueCommon* BlueCommon::create(BlueType type) {
    BlueCommon* host = create();
    if (!host) return nullptr;
    host->setName("BlueCommon");
    host->setBlueType(type);
    return host;
}
