/*
 * Turns the block's speed parameter into a code and sends it through CommonManager when a listed
 * module has the block's colour. initWithNode comes first, as it sets the root and the colour that
 * running and stopping depend on. Both pass the same gate, a live connection and a colour the
 * table knows, but stopping sends a plain 0 and does not exit the block.
 */
#include "programming/model/ProgrammingActor1.h"

#include <algorithm>
#include <vector>

#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/DeviceColorTable.h"

ProgrammingActor1* ProgrammingActor1::create() { return engine::createObject<ProgrammingActor1>(); }

void ProgrammingActor1::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 1;
    // The colour of the first module the controller reported, if any.
    const std::vector<DeviceInfo> devices = CommonManager::getInstance()->getDeviceList();
    colorIndex = devices.empty() ? 0 : devices.front().colorId;
    initColor(node ? node->getChildByName("FileNode_Color") : nullptr);
    if (engine::ui::Button* speed = getParameterButton("vacancy_input")) speed->setTitleText("50");
}

int ProgrammingActor1::speedCode(int speed) {
    // Widened first, because adding 100 near the top of int or negating the lowest int would
    // overflow. Examples: 50 gives 150, 0 gives 0, -50 gives 50, and 1000 gives 1100, which is cut
    // to 1023.
    const long long v = speed;
    const long long code = v > 0 ? v + 100 : -v;
    // A larger code would spill into the channel bits of the message and drive another motor.
    return static_cast<int>(std::min<long long>(code, kMaxSpeedCode));
}

int ProgrammingActor1::getNumber() {
    int speed = 0;
    ElementUnit* block = getElement();
    // A filled slot wins over the button even when its value is 0; with neither slot nor button
    // the speed stays 0.
    if (block && block->getChildrenCentr()) {
        speed = getCentrValue();
    } else if (engine::ui::Button* button = getParameterButton("vacancy_input")) {
        speed = readNumber(button->getTitleText());
    }
    return speedCode(speed);
}

void ProgrammingActor1::runProActor() {
    // A colour index outside the table (a module reporting 255) names no motor channel.
    if (BlueService::getInstance()->getIsConnected() && DeviceColorTable::hasColor(colorIndex)) {
        const std::vector<DeviceInfo> devices = CommonManager::getInstance()->getDeviceList();
        for (const DeviceInfo& device : devices) {
            if (device.colorId == colorIndex) CommonManager::getInstance()->changeSpeed(colorIndex, getNumber());
        }
    }
    // Reached whether or not a speed was sent, so a missing connection or module does not keep the
    // block from exiting.
    exitCurrentActor();
}

void ProgrammingActor1::stopProActor() {
    if (!BlueService::getInstance()->getIsConnected() || !DeviceColorTable::hasColor(colorIndex)) return;
    const std::vector<DeviceInfo> devices = CommonManager::getInstance()->getDeviceList();
    for (const DeviceInfo& device : devices) {
        if (device.colorId == colorIndex) CommonManager::getInstance()->changeSpeed(colorIndex, 0);
    }
}

void ProgrammingActor1::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
