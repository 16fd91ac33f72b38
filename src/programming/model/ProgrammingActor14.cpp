#include "programming/model/ProgrammingActor14.h"

ProgrammingActor14* ProgrammingActor14::create() { return engine::createObject<ProgrammingActor14>(); }

void ProgrammingActor14::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 14;
    colorIndex = 1;
}
