/*
 * Keeps a direction as a button tag and shows it as a translated title. The tag is the data:
 * getNumber returns it and changeText builds the title from it, so a new tag must be set before
 * changeText runs.
 */
#include "programming/model/ProgrammingActor5.h"

#include <cstdio>

#include "core/CommonManager.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"

ProgrammingActor5* ProgrammingActor5::create() { return engine::createObject<ProgrammingActor5>(); }

void ProgrammingActor5::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 5;
    colorIndex = 1;
    if (engine::ui::Button* direction = getParameterButton("FileNode_2")) {
        direction->setTitleText(CommonManager::getInstance()->getStringByName("equipmentDirection0"));
        direction->setTag(0);
    }
}

int ProgrammingActor5::getNumber() {
    engine::ui::Button* button = getParameterButton("FileNode_2");
    return button ? button->getTag() : 0;
}

void ProgrammingActor5::runProActor() { exitCurrentActor(); }

void ProgrammingActor5::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }

void ProgrammingActor5::changeText() {
    engine::ui::Button* button = getParameterButton("FileNode_2");
    if (!button) return;
    char key[48];
    // Tag 2 gives the key "equipmentDirection2"; the longest int makes 30 bytes with the closing
    // zero, well within 48.
    std::snprintf(key, sizeof key, "equipmentDirection%d", button->getTag());
    button->setTitleText(CommonManager::getInstance()->getStringByName(key));
}
