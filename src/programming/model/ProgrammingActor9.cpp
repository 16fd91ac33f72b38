/*
 * Feeds both slot values and the operator tag to ValueOperators::compare and returns its result.
 */
#include "programming/model/ProgrammingActor9.h"

#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ValueOperators.h"

ProgrammingActor9* ProgrammingActor9::create() { return engine::createObject<ProgrammingActor9>(); }

void ProgrammingActor9::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 9;
    colorIndex = 1;
    // Gives a new block a defined operator before one is picked.
    if (engine::ui::Button* op = getParameterButton("FileNode_list")) op->setTag(0);
}

int ProgrammingActor9::getNumber() {
    engine::ui::Button* op = getParameterButton("FileNode_list");
    // Without the button the operator falls back to 0, the same one a new block starts with.
    return ValueOperators::compare(static_cast<float>(getCentrValue()), static_cast<float>(getCentr2Value()),
                                   op ? op->getTag() : 0);
}

void ProgrammingActor9::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
