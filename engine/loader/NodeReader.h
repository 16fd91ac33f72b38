#pragma once

namespace engine {

class Node;
struct LayoutNodeData;

// Builds the nodes of "Custom" layout entries whose "reader" is the name this reader was registered
// under (LayoutLoader::registerReader). The reader only makes the node: the loader then applies the
// entry's properties and builds its children exactly as for a plain node.
class NodeReader {
public:
    virtual ~NodeReader() = default;
    // A new, autoreleased node; null makes the loader use a plain Node (and log it).
    virtual Node* createNode(const LayoutNodeData& data) = 0;
};

}  // namespace engine
