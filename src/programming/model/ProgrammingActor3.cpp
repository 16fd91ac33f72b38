#include "programming/model/ProgrammingActor3.h"

ProgrammingActor3* ProgrammingActor3::create() { return engine::createObject<ProgrammingActor3>(); }

void ProgrammingActor3::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 3;
    colorIndex = 10;
}
