/*
 * Copies the look of the tree that hangs from the controller's selected block onto this marker.
 * cretChildrenSign starts the walk; after that cretSignRecursive and copyPieceLooks call each
 * other, the first going down a bottom chain and the second matching pieces and entering mouths.
 * The ghosts all become direct children of the marker, placed in the selected block's coordinates,
 * so the selection must not change during a build.
 */
#include "programming/model/ElementSign.h"

#include <vector>

#include "engine/ui/ImageView.h"
#include "programming/model/ElementOperation.h"

ElementSign* ElementSign::create() { return engine::createObject<ElementSign>(); }

ElementSign::ElementSign() = default;

bool ElementSign::init() {
    if (!ElementUnit::init()) return false;
    setType(ELEMENT_TYPE_SIGN);
    return true;
}

void ElementSign::cretChildrenSign() {
    ElementUnit* selected = ElementOperation::getInstance()->getSelectElementUnit();
    if (!selected) return;
    if (ElementUnit* below = selected->getChildrenBottom()) cretSignRecursive(below);
    if (selected->getIsGroup()) copyPieceLooks(this, selected);
    // The marker gets the size of the whole chain: blocks 100 and 60 high give 160, so whatever is
    // laid out below it moves down by that much.
    setImageSize(selected->getElementSizeAndChildren());
}

// Ghosts along the bottom chain first, then the mouths from the chain's end back to its start:
// the same order of ghosts as following each block's chain below before its mouths.
void ElementSign::cretSignRecursive(ElementUnit* block) {
    ElementUnit* selected = ElementOperation::getInstance()->getSelectElementUnit();
    if (!selected || !block) return;
    std::vector<std::pair<ElementUnit*, ElementSign*>> made;
    for (ElementUnit* original = block; original; original = original->getChildrenBottom()) {
        ElementSign* ghost = ElementSign::create();
        if (!ghost) break;
        engine::Node* space = original->getParent();
        // Positions are relative to the original's own parent, so they pass through world space
        // into the selected block's space.
        const engine::Vec2 world = space ? space->convertToWorldSpace(original->getPosition()) : original->getPosition();
        ghost->setPosition(selected->convertToNodeSpace(world));
        addChild(ghost);
        ghost->initElementByIndex(original->getIndex());
        ghost->setTitleText(original->getTitleText());
        made.emplace_back(original, ghost);
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        ElementUnit* original = it->first;
        if (original->getIsGroup()) copyPieceLooks(it->second, original);
    }
}

void ElementSign::copyPieceLooks(ElementUnit* ghost, ElementUnit* original) {
    const auto& pieces = original->getImages();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Pieces are paired by index. A surplus original piece has no partner to stretch, but its
        // mouth still gets ghosts.
        if (i < ghost->getImages().size()) {
            ElementImage* mine = ghost->getImages()[i].get();
            ElementImage* theirs = pieces[i].get();
            mine->setImageSize(theirs->getImageSize());
            engine::ui::ImageView* to = mine->getImage();
            engine::ui::ImageView* from = theirs->getImage();
            if (to && from) {
                to->setContentSize(from->getContentSize());
                to->setPosition(from->getPosition());
            }
        }
        ElementUnit* head = pieces[i]->getIsGroupImage() ? pieces[i]->getChildrenElement() : nullptr;
        if (head) cretSignRecursive(head);
    }
}
