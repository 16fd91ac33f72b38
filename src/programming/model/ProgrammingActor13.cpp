/*
 * Updates a shared variable in place: a run reads it, combines it with the first slot's value and
 * writes the result back. The choices live in two button tags, one for the variable and one for
 * the operation, and getNumber returns the variable's id, not its value.
 */
#include "programming/model/ProgrammingActor13.h"

#include "core/CommonManager.h"
#include "engine/math/Size.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ProgrammingData.h"
#include "programming/model/ValueOperators.h"

ProgrammingActor13* ProgrammingActor13::create() { return engine::createObject<ProgrammingActor13>(); }

void ProgrammingActor13::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 13;
    colorIndex = 10;
    if (engine::ui::Button* variable = getParameterButton("FileNode_2")) {
        variable->setContentSize(engine::Size(148, 68));
        variable->setTag(0);
        variable->setTitleText(CommonManager::getInstance()->getStringByName("variables") + "A");
    }
    if (engine::ui::Button* op = getParameterButton("FileNode_3")) op->setTag(0);
}

int ProgrammingActor13::getNumber() {
    engine::ui::Button* variable = getParameterButton("FileNode_2");
    return variable ? variable->getTag() : 0;
}

void ProgrammingActor13::runProActor() {
    // Read once, so the value is fetched from and written to the same variable.
    const int id = getNumber();
    const int operand = getCentrValue();
    ProgrammingData* data = ProgrammingData::getInstance();
    engine::ui::Button* op = getParameterButton("FileNode_3");
    // The stored value is the first operand and the slot's the second, which matters wherever
    // order counts. The result is held as int, so the variable is left with a whole number.
    const int result =
        ValueOperators::operation(data->getValueVariable(id), static_cast<float>(operand), op ? op->getTag() : 0);
    data->setValueVariable(id, static_cast<float>(result));
    exitCurrentActor();
}

void ProgrammingActor13::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }

void ProgrammingActor13::changeText() { BlockParameters::retitleVariable(getParameterButton("FileNode_2")); }
