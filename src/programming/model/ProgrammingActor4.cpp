#include "programming/model/ProgrammingActor4.h"

ProgrammingActor4* ProgrammingActor4::create() { return engine::createObject<ProgrammingActor4>(); }

void ProgrammingActor4::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 4;
    colorIndex = 1;
}
