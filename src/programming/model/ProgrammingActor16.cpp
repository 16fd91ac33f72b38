/*
 * Supplies a threshold that is parsed from a button title anew on each call, so no second copy has
 * to be kept in step.
 */
#include "programming/model/ProgrammingActor16.h"

#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"

ProgrammingActor16* ProgrammingActor16::create() { return engine::createObject<ProgrammingActor16>(); }

void ProgrammingActor16::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 16;
    colorIndex = 1;
}

int ProgrammingActor16::getNumber() {
    engine::ui::Button* threshold = getParameterButton("FileNode_1");
    // Without the button the threshold reads as 0.
    return threshold ? readNumber(threshold->getTitleText()) : 0;
}

void ProgrammingActor16::runProActor() { exitCurrentActor(); }

void ProgrammingActor16::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
