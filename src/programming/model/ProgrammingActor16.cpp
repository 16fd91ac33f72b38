#include "programming/model/ProgrammingActor16.h"

ProgrammingActor16* ProgrammingActor16::create() { return engine::createObject<ProgrammingActor16>(); }

void ProgrammingActor16::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 16;
    colorIndex = 1;
}
