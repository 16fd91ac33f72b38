#include "programming/model/ProgrammingActor15.h"

ProgrammingActor15* ProgrammingActor15::create() { return engine::createObject<ProgrammingActor15>(); }

void ProgrammingActor15::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 15;
    colorIndex = 7;
}
