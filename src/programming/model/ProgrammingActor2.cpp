/*
 * Works out how long the block is to wait and leaves the waiting to the caller of getDuration; the
 * run step does no counting.
 */
#include "programming/model/ProgrammingActor2.h"

#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementUnit.h"

ProgrammingActor2* ProgrammingActor2::create() { return engine::createObject<ProgrammingActor2>(); }

void ProgrammingActor2::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 2;
    colorIndex = 10;
    if (engine::ui::Button* seconds = getParameterButton("vacancy_input")) seconds->setTitleText("2");
}

float ProgrammingActor2::getDuration() {
    ElementUnit* block = getElement();
    // A filled slot wins even when its value is 0, and the typed number is then ignored. With the
    // slot empty, the title "2" gives 2.0.
    if (block && block->getChildrenCentr()) return static_cast<float>(getCentrValue());
    engine::ui::Button* button = getParameterButton("vacancy_input");
    return button ? static_cast<float>(readNumber(button->getTitleText())) : 0.0f;
}

void ProgrammingActor2::runProActor() { exitCurrentActor(); }

void ProgrammingActor2::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
