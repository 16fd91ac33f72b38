#include "programming/model/ProgrammingActor7.h"

ProgrammingActor7* ProgrammingActor7::create() { return engine::createObject<ProgrammingActor7>(); }

void ProgrammingActor7::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 7;
    colorIndex = 1;
}
