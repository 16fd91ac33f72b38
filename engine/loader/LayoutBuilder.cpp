/*
 * Turns a parsed layout document into a tree of nodes, depth first. For each entry, buildNode has
 * makeNode choose a nested file, a custom reader or a registered type, then applies properties,
 * binds callbacks and builds the children. Stacks of files, labels, slot tables, ancestors and
 * callback handlers describe the current position, so each push needs its matching pop. An entry
 * that cannot be made becomes a plain node, whereas exceeding the depth or node limit sets failed_
 * and abandons the whole build.
 */
#include "engine/loader/LayoutBuilder.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/loader/LayoutDocument.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/LayoutProperties.h"
#include "engine/loader/NodeReader.h"
#include "engine/loader/ResolvedLayout.h"
#include "engine/loader/WidgetCallbackHandler.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {

Node* LayoutBuilder::build(const LayoutDocument& doc, const ResolvedLayout* resolved, const std::string& path,
                           const std::string& label) {
    resolved_.push_back(resolved);
    files_.push_back(path);
    labels_.push_back(label);
    Node* root = buildNode(doc.root, 1, 0);
    resolved_.pop_back();
    files_.pop_back();
    labels_.pop_back();
    // Once a limit has been hit, the root is withheld even if part of the tree was built.
    return failed_ ? nullptr : root;
}

Node* LayoutBuilder::buildNode(const LayoutNodeData& data, int depth, size_t slot) {
    if (failed_) return nullptr;
    // Depth starts at 1, so a node at exactly kMaxDepth still passes. The count runs across nested
    // files too, which bounds layouts that include many others.
    if (depth > kMaxDepth || ++nodes_ > kMaxNodes) {
        log("LayoutLoader: \"%s\": more than %d nested nodes or %d nodes in all; not built", label().c_str(),
            kMaxDepth, kMaxNodes);
        failed_ = true;
        return nullptr;
    }
    Made made = makeNode(data, depth, slot);
    Node* node = made.node;
    if (!node) return nullptr;
    if (made.applier) {
        (*made.applier)(node, data);
    } else {
        LayoutProperties::apply(node, data);
    }
    // Binding comes before this node is pushed as a handler, so its own callbacks are looked up in
    // the nearest handler above it, and its children's in the node itself if it is one.
    if ((data.clickCallback || data.touchCallback) && !handlers_.empty()) bindCallbacks(node, data);

    // The flag spares the cast for types known not to handle callbacks.
    auto* handler = made.mayHandleCallbacks ? dynamic_cast<WidgetCallbackHandler*>(node) : nullptr;
    if (handler) handlers_.push_back(handler);
    ancestors_.push_back(node);
    const ResolvedLayout* resolved = resolved_.back();
    size_t childSlot = slot + 1;
    for (const LayoutNodeData& childData : data.children) {
        Node* child = buildNode(childData, depth + 1, childSlot);
        if (!child) break;
        node->addChild(child);
        // Slots number the entries depth first, and subtree counts an entry with all its
        // descendants. If the root is slot 0 and its first child has two children, that child is
        // slot 1 with subtree 3, so the next sibling is slot 4. Without a slot table the number is
        // not used.
        if (resolved) childSlot += resolved->slots[childSlot].subtree;
    }
    ancestors_.pop_back();
    if (handler) handlers_.pop_back();
    return failed_ ? nullptr : node;
}

LayoutBuilder::Made LayoutBuilder::makeNode(const LayoutNodeData& data, int depth, size_t slot) {
    using Kind = ResolvedLayout::Kind;
    Kind found;
    const LayoutLoader::NodeType* kind = nullptr;
    const ResolvedLayout* resolved = resolved_.back();
    // A factory may have changed the registry during this build: then the names decide.
    if (resolved && resolved->typesVersion == loader_.typesVersion()) {
        found = resolved->slots[slot].kind;
        kind = resolved->slots[slot].type;
    } else {
        const std::string_view type(data.type);  // compares the length first
        found = type == "File" ? Kind::File : type == "Custom" ? Kind::Custom : Kind::Registered;
        if (found == Kind::Registered) kind = loader_.findNodeType(data.type);
    }
    if (found == Kind::File) return {makeFileNode(data, depth), nullptr, true};
    if (found == Kind::Custom) return {makeCustomNode(data), nullptr, true};
    if (!kind) {
        log("LayoutLoader: \"%s\": unknown node type \"%s\" of \"%s\"; a plain node instead", label().c_str(),
            data.type.c_str(), data.name.c_str());
        // With no applier, buildNode falls back to the general LayoutProperties, so the entry's
        // properties and children are still handled.
        return {Node::create(), nullptr, false};
    }
    Node* node = kind->create(data);
    if (!usable(node)) {
        log("LayoutLoader: \"%s\": no node of type \"%s\" for \"%s\"; a plain node instead", label().c_str(),
            data.type.c_str(), data.name.c_str());
        return {Node::create(), nullptr, false};
    }
    return {node, &kind->apply, kind->mayHandleCallbacks};
}

// Click lookup first, then touch lookup; an empty function binds nothing.
void LayoutBuilder::bindCallbacks(Node* node, const LayoutNodeData& data) const {
    // Callbacks named on a node that is not a widget are ignored.
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) return;
    WidgetCallbackHandler* handler = handlers_.back();
    if (data.clickCallback) {
        if (auto callback = handler->clickCallbackFor(*data.clickCallback)) widget->addClickEventListener(callback);
    }
    if (data.touchCallback) {
        if (auto callback = handler->touchCallbackFor(*data.touchCallback)) widget->addTouchEventListener(callback);
    }
}

Node* LayoutBuilder::makeFileNode(const LayoutNodeData& data, int depth) {
    std::string path;
    // The loaded result must stay in scope until buildNode returns, because doc and the slot table
    // pushed below are raw pointers taken from it.
    LayoutLoader::Loaded loaded = data.file.empty() ? LayoutLoader::Loaded{} : loader_.loadResolved(data.file, &path);
    const LayoutDocument* doc = loaded.document.get();
    if (!doc) {
        log("LayoutLoader: \"%s\": nested layout \"%s\" of \"%s\" not loaded; a plain node instead",
            label().c_str(), data.file.c_str(), data.name.c_str());
        return Node::create();
    }
    // files_ holds only the files now being built, so using one layout twice side by side is fine,
    // while A including B including A stops here.
    if (std::find(files_.begin(), files_.end(), path) != files_.end()) {
        log("LayoutLoader: \"%s\": nested layout \"%s\" of \"%s\" includes itself; a plain node instead",
            label().c_str(), data.file.c_str(), data.name.c_str());
        return Node::create();
    }
    // The nested document brings its own slot table, which is why its root starts again at slot 0.
    resolved_.push_back(loaded.resolved.get());
    files_.push_back(path);
    labels_.push_back(data.file);
    // The nested root takes the place of the entry: its depth, then the entry's own members.
    --nodes_;
    Node* root = buildNode(doc->root, depth, 0);
    resolved_.pop_back();
    files_.pop_back();
    labels_.pop_back();
    return root;
}

Node* LayoutBuilder::makeCustomNode(const LayoutNodeData& data) {
    NodeReader* reader = loader_.findReader(data.reader);
    Node* node = reader ? reader->createNode(data) : nullptr;
    // A null node fails this check as well, so an unknown reader and a reader that returns nothing
    // share the fallback.
    if (!usable(node)) {
        log("LayoutLoader: \"%s\": %s \"%s\" for \"%s\"; a plain node instead", label().c_str(),
            reader ? "no node from reader" : "unknown reader", data.reader.c_str(), data.name.c_str());
        return Node::create();
    }
    return node;
}

// A factory or reader must hand out a fresh node: one that already sits in a tree, or is one of
// the nodes being built, would corrupt the tree.
bool LayoutBuilder::usable(const Node* node) const {
    // A node gets its parent only after its own subtree is finished, so nodes still being built
    // look parentless and have to be found through ancestors_.
    return node && !node->getParent() && std::find(ancestors_.begin(), ancestors_.end(), node) == ancestors_.end();
}

}  // namespace engine
