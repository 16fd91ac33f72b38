#pragma once

#include <string>

namespace engine {

class Node;
struct LayoutNodeData;

// Applies the members of a layout entry to a node, by what the node is: the node members to every
// node, then those of the node's own kind. Members that are absent leave the node's defaults, and
// members that do not fit the node's kind are skipped. The z-order is set as the local z-order,
// which addChild then keeps.
class LayoutProperties {
public:
    static void apply(Node* node, const LayoutNodeData& data);
    // Shows another picture on a node that shows one (sprites, image views, a button's normal
    // picture); false for other nodes. Timelines use it for their picture key frames.
    static bool setPicture(Node* node, const std::string& file);
};

}  // namespace engine
