/*
 * Supplies the layout loader with a new ElementDropList for each node it asks for, through one
 * shared reader.
 */
#include "programming/workspace/ElementDropListReader.h"

#include "programming/workspace/ElementDropList.h"

namespace {

ElementDropListReader*& instanceSlot() {
    static ElementDropListReader* instance = nullptr;
    return instance;
}

}  // namespace

ElementDropListReader* ElementDropListReader::getInstance() {
    ElementDropListReader*& instance = instanceSlot();
    if (!instance) instance = new ElementDropListReader();
    return instance;
}

// Pointers taken from getInstance earlier are dead after this call. Calling it with no instance
// does nothing.
void ElementDropListReader::purge() {
    ElementDropListReader*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

engine::Node* ElementDropListReader::createNode(const engine::LayoutNodeData&) { return ElementDropList::create(); }
