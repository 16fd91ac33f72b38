/*
 * Starts a chain on behalf of another block after pointing the chain's end at the place where
 * control goes next.
 */
#include "programming/model/FlowChains.h"

#include "engine/base/RefPtr.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementUnit.h"

ElementImage* FlowChains::firstFilledMouth(const ElementUnit* owner) {
    if (!owner) return nullptr;
    for (const engine::RefPtr<ElementImage>& piece : owner->getImages()) {
        if (piece->getChildrenElement()) return piece.get();
    }
    return nullptr;
}

void FlowChains::runWithExit(ElementUnit* owner, ElementUnit* head) {
    ElementUnit* exit = owner->getElementActor();
    if (!exit) exit = owner->getChildrenBottom();
    run(owner, head, exit);
}

void FlowChains::run(ElementUnit* owner, ElementUnit* head, ElementUnit* returnTo) {
    if (!owner || !head) return;
    // Set anew on each start, since the chain's last block or the exit may have changed; a null
    // returnTo replaces the exit of an earlier run.
    head->getMostChildElement()->setElementActor(returnTo);
    head->setMotionStreak(owner->getMotionStreak());
    head->runElement();
}
