/*
 * Asks the tool service for its level on each getNumber call and parses the returned text, keeping
 * no copy here.
 */
#include "programming/model/ProgrammingActor20.h"

#include "platform/ToolService.h"

ProgrammingActor20* ProgrammingActor20::create() { return engine::createObject<ProgrammingActor20>(); }

void ProgrammingActor20::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 20;
    colorIndex = 1;
}

int ProgrammingActor20::getNumber() { return readNumber(ToolService::getInstance()->lightSend("")); }
