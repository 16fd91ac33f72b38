#pragma once

#include <string>
#include <vector>

#include "engine/loader/LayoutLoader.h"

namespace engine {

class Node;
class WidgetCallbackHandler;
struct LayoutDocument;
struct LayoutNodeData;
struct ResolvedLayout;

// One build of a layout document into nodes, nested files included. Used by LayoutLoader.
//
// A nested file that is missing, refused or already being built further out (a cycle) becomes a
// plain Node with the entry's own members and children, and is logged; the rest of the layout
// still builds. A build that breaks a limit below fails as a whole (null).
//
// Widgets with callback names are bound to the nearest enclosing WidgetCallbackHandler.
class LayoutBuilder {
public:
    static constexpr int kMaxDepth = 128;    // node nesting, nested files included
    static constexpr int kMaxNodes = 50000;  // nodes made by one build, nested files included

    explicit LayoutBuilder(LayoutLoader& loader) : loader_(loader) {}

    // The root (autoreleased) or null. `resolved` holds the document's node types (null: they are
    // looked up by name). `path` is the document's resolved path ("" when it came from memory) and
    // labels log lines.
    Node* build(const LayoutDocument& doc, const ResolvedLayout* resolved, const std::string& path,
                const std::string& label);

private:
    // `slot`: the entry's place in the innermost document's resolved types.
    Node* buildNode(const LayoutNodeData& data, int depth, size_t slot);
    struct Made {
        Node* node = nullptr;
        const LayoutLoader::NodeApplier* applier = nullptr;  // null: applied by what the node is
        bool mayHandleCallbacks = true;
    };

    Made makeNode(const LayoutNodeData& data, int depth, size_t slot);
    Node* makeFileNode(const LayoutNodeData& data, int depth);
    Node* makeCustomNode(const LayoutNodeData& data);
    void bindCallbacks(Node* node, const LayoutNodeData& data) const;
    bool usable(const Node* node) const;
    const std::string& label() const { return labels_.back(); }

    LayoutLoader& loader_;
    std::vector<const ResolvedLayout*> resolved_;  // of the documents being built, outermost first
    std::vector<std::string> files_;   // resolved paths being built, outermost first
    std::vector<std::string> labels_;  // names of the files being built, for log lines
    std::vector<Node*> ancestors_;     // nodes being built, outermost first
    std::vector<WidgetCallbackHandler*> handlers_;  // those of them that are callback handlers
    int nodes_ = 0;
    bool failed_ = false;
};

}  // namespace engine
