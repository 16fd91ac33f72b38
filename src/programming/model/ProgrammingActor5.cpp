#include "programming/model/ProgrammingActor5.h"

ProgrammingActor5* ProgrammingActor5::create() { return engine::createObject<ProgrammingActor5>(); }

void ProgrammingActor5::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 5;
    colorIndex = 1;
}
