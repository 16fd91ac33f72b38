/*
 * Repeats without a loop statement: each run counts one pass on the block, starts the mouth's
 * chain and names the block itself as the one to run next.
 */
#include "programming/model/ProgrammingActor3.h"

#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/FlowChains.h"

ProgrammingActor3* ProgrammingActor3::create() { return engine::createObject<ProgrammingActor3>(); }

void ProgrammingActor3::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 3;
    colorIndex = 10;
}

int ProgrammingActor3::getNumber() {
    ElementUnit* block = getElement();
    if (block && block->getChildrenCentr()) return getCentrValue();
    engine::ui::Button* button = getParameterButton("vacancy_input");
    return button ? readNumber(button->getTitleText()) : 0;
}

void ProgrammingActor3::runProActor() {
    ElementUnit* block = getElement();
    if (!block) return;
    // Read again on each pass, so a value block in the slot can move the limit midway.
    const int count = getNumber();
    ElementImage* mouth = FlowChains::firstFilledMouth(block);
    // An empty mouth hands on whatever the count, so an endless repeat cannot spin on nothing.
    if (!mouth) {
        exitCurrentActor();
        return;
    }
    ElementUnit* head = mouth->getChildrenElement();
    if (count >= 1) {
        block->setLoopCount(block->getLoopCount() + 1);
        // With a count of 3 the counter goes to 1, then 2, and at 3 is set back to 0 so that the
        // next start counts afresh.
        if (block->getLoopCount() >= count) {
            block->setLoopCount(0);
            FlowChains::runWithExit(block, head);
            return;
        }
    }
    // After the chain this block runs again.
    FlowChains::run(block, head, block);
}

void ProgrammingActor3::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
