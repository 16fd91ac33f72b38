#include "programming/model/ProgrammingActor8.h"

ProgrammingActor8* ProgrammingActor8::create() { return engine::createObject<ProgrammingActor8>(); }

void ProgrammingActor8::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 8;
    colorIndex = 1;
}
