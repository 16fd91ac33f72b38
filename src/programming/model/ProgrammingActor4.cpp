/*
 * Supplies the number typed into a button's title, parsed on each call, so an edited title counts
 * at the next read.
 */
#include "programming/model/ProgrammingActor4.h"

#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"

ProgrammingActor4* ProgrammingActor4::create() { return engine::createObject<ProgrammingActor4>(); }

void ProgrammingActor4::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 4;
    colorIndex = 1;
}

int ProgrammingActor4::getNumber() {
    engine::ui::Button* button = getParameterButton("FileNode_1");
    // Without the button the number is 0.
    return button ? readNumber(button->getTitleText()) : 0;
}

void ProgrammingActor4::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
