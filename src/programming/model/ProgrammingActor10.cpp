#include "programming/model/ProgrammingActor10.h"

ProgrammingActor10* ProgrammingActor10::create() { return engine::createObject<ProgrammingActor10>(); }

void ProgrammingActor10::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 10;
    colorIndex = 1;
}
