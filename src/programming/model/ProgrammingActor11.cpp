#include "programming/model/ProgrammingActor11.h"

ProgrammingActor11* ProgrammingActor11::create() { return engine::createObject<ProgrammingActor11>(); }

void ProgrammingActor11::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 11;
    colorIndex = 1;
}
