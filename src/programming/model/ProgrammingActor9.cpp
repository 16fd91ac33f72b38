#include "programming/model/ProgrammingActor9.h"

ProgrammingActor9* ProgrammingActor9::create() { return engine::createObject<ProgrammingActor9>(); }

void ProgrammingActor9::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 9;
    colorIndex = 1;
}
