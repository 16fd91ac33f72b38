#include "programming/model/ProgrammingActor18.h"

ProgrammingActor18* ProgrammingActor18::create() { return engine::createObject<ProgrammingActor18>(); }

void ProgrammingActor18::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 18;
    colorIndex = 1;
}
