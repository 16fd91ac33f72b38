/*
 * Asks the audio service for its level on each getNumber call and parses the returned text,
 * keeping no copy here.
 */
#include "programming/model/ProgrammingActor19.h"

#include "platform/AudioService.h"

ProgrammingActor19* ProgrammingActor19::create() { return engine::createObject<ProgrammingActor19>(); }

void ProgrammingActor19::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 19;
    colorIndex = 1;
}

int ProgrammingActor19::getNumber() { return readNumber(AudioService::getInstance()->soundSend("")); }
