#include "programming/model/ProgrammingActor2.h"

ProgrammingActor2* ProgrammingActor2::create() { return engine::createObject<ProgrammingActor2>(); }

void ProgrammingActor2::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 2;
    colorIndex = 10;
}
