#pragma once

#include "engine/loader/NodeReader.h"

// The layout loader's reader for block parameter widgets (layout entries of the reader type
// "ElementDropListReader"): it makes an ElementDropList, and the loader then applies the entry's
// members and children as for a plain node. One instance, made on first use.
class ElementDropListReader : public engine::NodeReader {
public:
    static ElementDropListReader* getInstance();
    // Deletes the instance; the next getInstance makes a new one.
    static void purge();

    engine::Node* createNode(const engine::LayoutNodeData& data) override;

private:
    ElementDropListReader() = default;
};
