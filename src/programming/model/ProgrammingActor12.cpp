#include "programming/model/ProgrammingActor12.h"

ProgrammingActor12* ProgrammingActor12::create() { return engine::createObject<ProgrammingActor12>(); }

void ProgrammingActor12::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 12;
    colorIndex = 10;
}
