#include "ble/BlueCommon.h"

BlueCommon* BlueCommon::create() { return engine::createObject<BlueCommon>(); }

BlueCommon* BlueCommon::create(BlueType type) {
    BlueCommon* host = create();
    if (!host) return nullptr;
    host->setName("BlueCommon");
    host->setBlueType(type);
    return host;
}

bool BlueCommon::init() { return engine::Layer::init(); }
