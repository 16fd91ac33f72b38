/*
 * Computes a value from the block's two slots anew on each getNumber call, with the chosen
 * operation kept as a button's tag.
 */
#include "programming/model/ProgrammingActor10.h"

#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ValueOperators.h"

ProgrammingActor10* ProgrammingActor10::create() { return engine::createObject<ProgrammingActor10>(); }

void ProgrammingActor10::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 10;
    colorIndex = 1;
    if (engine::ui::Button* op = getParameterButton("FileNode_list")) op->setTag(0);
}

int ProgrammingActor10::getNumber() {
    engine::ui::Button* op = getParameterButton("FileNode_list");
    // The operands pass as float, so whole numbers beyond 16777216 may be rounded; without the
    // button, operation 0 applies.
    return ValueOperators::operation(static_cast<float>(getCentrValue()), static_cast<float>(getCentr2Value()),
                                     op ? op->getTag() : 0);
}

void ProgrammingActor10::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
