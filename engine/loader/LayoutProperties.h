#pragma once

#include <string>

namespace engine {

class Label;
class Node;
class Sprite;
struct LayoutNodeData;

// Applies the members of a layout entry to a node: the node members to every node, then those of
// the node's own kind. Members that are absent leave the node's defaults, and members that do not
// fit the node's kind are skipped. The z-order is set as the local z-order, which addChild keeps.
//
// The built-in node types use the function of their kind directly; apply() finds the kind of a
// node made elsewhere (by a custom reader) first.
class LayoutProperties {
public:
    static void apply(Node* node, const LayoutNodeData& data);
    static void applyNode(Node* node, const LayoutNodeData& data);
    static void applySprite(Sprite* sprite, const LayoutNodeData& data);
    static void applyLabel(Label* label, const LayoutNodeData& data);
    // Shows another picture on a node that shows one (sprites, image views, a button's normal
    // picture); false for other nodes. Timelines use it for their picture key frames.
    static bool setPicture(Node* node, const std::string& file);
};

}  // namespace engine
