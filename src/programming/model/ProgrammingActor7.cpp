/*
 * Tests the condition once per run; a false condition and an empty mouth share the same plain
 * exit.
 */
#include "programming/model/ProgrammingActor7.h"

#include "programming/model/ElementImage.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/FlowChains.h"

ProgrammingActor7* ProgrammingActor7::create() { return engine::createObject<ProgrammingActor7>(); }

void ProgrammingActor7::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 7;
    colorIndex = 1;
}

int ProgrammingActor7::getNumber() {
    ElementUnit* block = getElement();
    // An empty slot counts as false, and other values fold to 0 or 1: both 5 and -3 give 1, the
    // value runProActor compares with.
    return block && block->getChildrenCentr() && getCentrValue() != 0 ? 1 : 0;
}

void ProgrammingActor7::runProActor() {
    ElementUnit* block = getElement();
    if (!block) return;
    ElementImage* mouth = getNumber() == 1 ? FlowChains::firstFilledMouth(block) : nullptr;
    if (!mouth) {
        exitCurrentActor();
        return;
    }
    FlowChains::runWithExit(block, mouth->getChildrenElement());
}
