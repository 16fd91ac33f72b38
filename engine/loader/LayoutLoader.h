#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Node;
class NodeReader;
class Timeline;
struct LayoutDocument;
struct LayoutNodeData;
struct ResolvedLayout;

// Builds node trees and timelines from layout files (the JSON format of engine/loader/README.md).
//
// Files are found with FileUtils::fullPathForFilename, so "res/csb/common/popMenu.csb" and, with the
// search path "res", "csb/programming/element_node_001.csb" both work; nested "File" nodes name
// their file the same way. Each file is read and parsed once: the checked document is cached under
// its resolved path, with its node types found once (again only after the registry changed), and
// every later build of it only makes nodes. A missing, unreadable or malformed file gives null and
// one log line, never a partial tree.
//
// Node types: a registry from the entry's "type" to a factory; the loader then applies the entry's
// members (LayoutProperties) and builds its children. "File" and "Custom" entries are built by the
// loader itself; an unknown type or reader gives a plain Node and a log line.
//
// Main thread only.
class LayoutLoader {
public:
    using NodeFactory = std::function<Node*(const LayoutNodeData&)>;
    using NodeApplier = std::function<void(Node*, const LayoutNodeData&)>;
    struct NodeType {
        NodeFactory create;
        NodeApplier apply;  // given the node `create` made
        bool mayHandleCallbacks = true;  // false for the engine's own kinds, which never do
    };
    using ReaderFactory = std::function<NodeReader*()>;

    static LayoutLoader* getInstance();

    // The root of the layout's node tree, autoreleased; null (logged) when the file is missing or
    // refused.
    Node* createNode(const std::string& filename);
    // The same for a document in memory; `name` only labels log lines. Nested files come from disk.
    Node* createNodeFromData(const char* data, size_t size, const std::string& name = "(memory)");
    // A new timeline of the layout (autoreleased, not running); null (logged) when the file is
    // missing or refused. A layout without animations gives an empty timeline.
    Timeline* createTimeline(const std::string& filename);
    Timeline* createTimelineFromData(const char* data, size_t size, const std::string& name = "(memory)");

    // Custom readers, for "Custom" entries whose "reader" is `name`. The factory is asked for the
    // reader at every such entry, so it may hand out a singleton that is later destroyed and made
    // again. Registering a name again replaces the factory; registering it with the same factory
    // over and over (as block building does before every load) changes nothing.
    void registerReader(const std::string& name, ReaderFactory factory);
    bool hasReader(const std::string& name) const;
    NodeReader* findReader(const std::string& name) const;

    // Node types for "type"; registering a name again replaces it, built-in names included.
    // Without an applier the members are applied by what the node is (LayoutProperties::apply).
    void registerNodeType(const std::string& type, NodeFactory factory, NodeApplier applier = nullptr);
    const NodeType* findNodeType(const std::string& type) const;

    // The checked document of a file, from the cache or read and parsed now; null (logged) when
    // the file is missing or refused. `resolvedPath` receives the full path ("" when missing).
    std::shared_ptr<const LayoutDocument> loadDocument(const std::string& filename,
                                                       std::string* resolvedPath = nullptr);

    void purgeCache() { cache_.clear(); }
    size_t cachedDocumentCount() const { return cache_.size(); }
    // For tests: empties the cache, forgets the readers and restores the built-in node types.
    void reset();

    // A cached document with its node types found under the registry as it is now.
    struct Loaded {
        std::shared_ptr<const LayoutDocument> document;
        std::shared_ptr<const ResolvedLayout> resolved;
    };
    // loadDocument with the types; both null when the file is missing or refused.
    Loaded loadResolved(const std::string& filename, std::string* resolvedPath = nullptr);
    // Moves with every change of the node types.
    uint64_t typesVersion() const { return typesVersion_; }

private:
    struct Cached {
        std::shared_ptr<const LayoutDocument> document;
        std::shared_ptr<ResolvedLayout> resolved;
    };

    LayoutLoader();
    void registerBuiltInTypes();
    std::shared_ptr<const LayoutDocument> parseData(const char* data, size_t size, const std::string& name) const;
    Cached* findCached(const std::string& filename, std::string& path);

    std::unordered_map<std::string, Cached> cache_;
    std::unordered_map<std::string, NodeType> types_;
    uint64_t typesVersion_ = 1;  // moves with every change of types_
    // The types met lately: a layout uses a handful, and a short scan beats hashing every name.
    // Emptied whenever the registry changes.
    static constexpr size_t kRecentTypes = 8;
    mutable std::vector<std::pair<std::string, const NodeType*>> recentTypes_;
    std::unordered_map<std::string, ReaderFactory> readers_;
};

}  // namespace engine
