/*
 * Turns accelerometer readings into an integer for one chosen axis. The listener set up in
 * initWithNode feeds accfun, which keeps the latest three readings, and getNumber picks one of
 * them by the button's tag. The title is for show, and changeText rebuilds it from that tag.
 */
#include "programming/model/ProgrammingActor18.h"

#include "core/CommonManager.h"
#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/ValueOperators.h"

ProgrammingActor18* ProgrammingActor18::create() { return engine::createObject<ProgrammingActor18>(); }

ProgrammingActor18::~ProgrammingActor18() = default;

void ProgrammingActor18::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 18;
    colorIndex = 1;
    value = 0;
    accX = accY = accZ = 0.0;
    if (engine::ui::Button* axis = getParameterButton("FileNode_1")) {
        axis->setTag(0);
        axis->setTitleText(CommonManager::getInstance()->getStringByName("gyro") + "X");
    }
    ElementUnit* block = node ? dynamic_cast<ElementUnit*>(node->getParent()) : nullptr;
    // The parent is looked up here, so the node must already hang under its block. Off the canvas
    // no listener exists, and the readings stay at the 0.0 set above.
    if (!block || block->getType() != ELEMENT_TYPE_CANVAS) return;
    engine::Device::setAccelerometerEnabled(true);
    auto* listener = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* reading, engine::Event* event) { accfun(reading, event); });
    // The lambda captures a bare this, so the listener must not outlive the actor.
    if (listener) engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ProgrammingActor18::accfun(engine::Acceleration* reading, engine::Event*) {
    if (!reading) return;
    accX = reading->x;
    accY = reading->y;
    accZ = reading->z;
}

int ProgrammingActor18::getNumber() {
    engine::ui::Button* axis = getParameterButton("FileNode_1");
    const int tag = axis ? axis->getTag() : 0;
    const double readings[] = {accX, accY, accZ};
    // An x reading of 0.25 under tag 0 gives 25. A tag outside 0..2 leaves the last value in
    // place.
    if (tag >= 0 && tag <= 2) value = ValueOperators::toInt(readings[tag] * 100.0);
    return value;
}

void ProgrammingActor18::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }

void ProgrammingActor18::changeText() {
    engine::ui::Button* axis = getParameterButton("FileNode_1");
    if (!axis || axis->getTag() < 0 || axis->getTag() > 2) return;
    static const char kLetters[] = "ABCDEXYZ";
    // The axis letters start at position 5, so tag 0 gives X and tag 2 gives Z; the check above
    // keeps the position inside the string.
    axis->setTitleText(CommonManager::getInstance()->getStringByName("gyro") + kLetters[axis->getTag() + 5]);
}
