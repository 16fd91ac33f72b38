/*
 * Gives the block its kind and colour index; the run step exits at once.
 */
#include "programming/model/ProgrammingActor17.h"

ProgrammingActor17* ProgrammingActor17::create() { return engine::createObject<ProgrammingActor17>(); }

void ProgrammingActor17::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 17;
    colorIndex = 1;
}

void ProgrammingActor17::runProActor() { exitCurrentActor(); }
