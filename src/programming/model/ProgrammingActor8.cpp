/*
 * Picks one of two branches by picture name: the condition selects the picture, and the first
 * piece that shows it and holds a chain is run.
 */
#include "programming/model/ProgrammingActor8.h"

#include <string>

#include "engine/base/RefPtr.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/FlowChains.h"

ProgrammingActor8* ProgrammingActor8::create() { return engine::createObject<ProgrammingActor8>(); }

void ProgrammingActor8::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 8;
    colorIndex = 1;
}

int ProgrammingActor8::getNumber() {
    ElementUnit* block = getElement();
    return block && block->getChildrenCentr() && getCentrValue() != 0 ? 1 : 0;
}

void ProgrammingActor8::runProActor() {
    ElementUnit* block = getElement();
    if (!block) return;
    const char* picture = getNumber() >= 1 ? "ui_pro_element_bg_006.png" : "ui_pro_element_bg_008_02.png";
    for (const engine::RefPtr<ElementImage>& piece : block->getImages()) {
        ElementUnit* head = piece->getChildrenElement();
        // The name is searched for the picture rather than compared, so a folder in front of it
        // still matches.
        if (head && piece->getPictureName().find(picture) != std::string::npos) {
            FlowChains::runWithExit(block, head);
            return;
        }
    }
    // Reached when the chosen branch is empty; the other branch is not tried in its place.
    exitCurrentActor();
}
