/*
 * Writes the first slot's value into the shared variable store when the block runs, then exits the
 * block. The button's tag picks the target, and getNumber returns that id rather than the value
 * stored.
 */
#include "programming/model/ProgrammingActor12.h"

#include "core/CommonManager.h"
#include "engine/math/Size.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ProgrammingData.h"

ProgrammingActor12* ProgrammingActor12::create() { return engine::createObject<ProgrammingActor12>(); }

void ProgrammingActor12::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 12;
    colorIndex = 10;
    if (engine::ui::Button* variable = getParameterButton("FileNode_2")) {
        variable->setContentSize(engine::Size(148, 68));
        variable->setTag(0);
        variable->setTitleText(CommonManager::getInstance()->getStringByName("variables") + "A");
    }
}

int ProgrammingActor12::getNumber() {
    engine::ui::Button* variable = getParameterButton("FileNode_2");
    // Without the button the id falls back to 0, so a run then writes to variable 0.
    return variable ? variable->getTag() : 0;
}

void ProgrammingActor12::runProActor() {
    // Stored before the exit, so whatever the exit sets going reads the new value.
    ProgrammingData::getInstance()->setValueVariable(getNumber(), static_cast<float>(getCentrValue()));
    exitCurrentActor();
}

void ProgrammingActor12::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }

void ProgrammingActor12::changeText() { BlockParameters::retitleVariable(getParameterButton("FileNode_2")); }
