#include "settings/FirmwareUpdate.h"

#include <new>

#include "ble/BlueDataManager.h"
#include "engine/base/Log.h"

FirmwareUpdate* FirmwareUpdate::create(FirmwareModule module) {
    BlueDataManager::getInstance()->stopCheckBlueOff();
    auto* screen = new (std::nothrow) FirmwareUpdate();
    if (screen && screen->init(module)) {
        screen->setName("firmwareUpdate");
        screen->autorelease();
        return screen;
    }
    delete screen;
    BlueDataManager::getInstance()->setCheckBle(true);
    return nullptr;
}

bool FirmwareUpdate::init(FirmwareModule module) {
    module_ = module;
    engine::log("FirmwareUpdate: the update screen for module kind %d is not available", static_cast<int>(module));
    return false;
}
