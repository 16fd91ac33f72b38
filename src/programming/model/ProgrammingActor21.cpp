#include "programming/model/ProgrammingActor21.h"

ProgrammingActor21* ProgrammingActor21::create() { return engine::createObject<ProgrammingActor21>(); }

void ProgrammingActor21::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 21;
    colorIndex = 1;
}
