#include "programming/model/ProgrammingActor13.h"

ProgrammingActor13* ProgrammingActor13::create() { return engine::createObject<ProgrammingActor13>(); }

void ProgrammingActor13::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 13;
    colorIndex = 10;
}
