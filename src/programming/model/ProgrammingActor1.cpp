#include "programming/model/ProgrammingActor1.h"

#include <vector>

#include "core/CommonManager.h"

ProgrammingActor1* ProgrammingActor1::create() { return engine::createObject<ProgrammingActor1>(); }

void ProgrammingActor1::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 1;
    // The colour of the first module the controller reported, if any.
    const std::vector<DeviceInfo> devices = CommonManager::getInstance()->getDeviceList();
    colorIndex = devices.empty() ? 0 : devices.front().colorId;
}
