/*
 * Gives the block its kind and colour index and adds no further behaviour.
 */
#include "programming/model/ProgrammingActor6.h"

ProgrammingActor6* ProgrammingActor6::create() { return engine::createObject<ProgrammingActor6>(); }

void ProgrammingActor6::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 6;
    colorIndex = 1;
}
