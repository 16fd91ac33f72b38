#pragma once

#include "programming/model/ElementUnit.h"

// The translucent snap marker: a block of the dragged block's kind, linked into the program where
// the dragged tree would land, holding ghost copies of that tree as its own children. The ghosts
// are linked to nothing and follow the marker's opacity.
class ElementSign : public ElementUnit {
public:
    static ElementSign* create();
    ElementSign();

    // The block's init, then the marker role.
    bool init() override;

    // On the root marker, after it has been built with the dragged block's kind: ghosts of the
    // dragged tree, bars stretched like the dragged block's, and the size of the dragged block
    // with its bottom chain (the dragged block is the controller's selected block).
    void cretChildrenSign();
    // One ghost of `block` under this marker, then ghosts of what hangs from it (no value slots).
    void cretSignRecursive(ElementUnit* block);

private:
    // The ghost's pieces take the sizes and places of the original's, so its bars are stretched
    // alike; then ghosts of what the original's mouths hold.
    void copyPieceLooks(ElementUnit* ghost, ElementUnit* original);
};
