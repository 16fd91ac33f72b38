/*
 * Looks up a program variable on demand in the shared ProgrammingData, so each getNumber call
 * gives what is stored at that moment. The button's tag alone decides which variable is read.
 */
#include "programming/model/ProgrammingActor11.h"

#include "core/CommonManager.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ProgrammingData.h"
#include "programming/model/ValueOperators.h"

ProgrammingActor11* ProgrammingActor11::create() { return engine::createObject<ProgrammingActor11>(); }

void ProgrammingActor11::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 11;
    colorIndex = 1;
    if (engine::ui::Button* variable = getParameterButton("FileNode_1")) {
        // Tag and title are set as a pair, id 0 with letter A, so the label matches the variable
        // read.
        variable->setTag(0);
        variable->setTitleText(CommonManager::getInstance()->getStringByName("variables") + "A");
    }
}

int ProgrammingActor11::getNumber() {
    engine::ui::Button* variable = getParameterButton("FileNode_1");
    return ValueOperators::toInt(ProgrammingData::getInstance()->getValueVariable(variable ? variable->getTag() : 0));
}

void ProgrammingActor11::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }

void ProgrammingActor11::changeText() { BlockParameters::retitleVariable(getParameterButton("FileNode_1")); }
