/*
 * Flattens a layout tree into one array, parents before children, so that later builds need no
 * type lookup by name. Resolving again replaces the whole array and records the registry version
 * it was made under.
 */
#include "engine/loader/ResolvedLayout.h"

#include <string_view>

#include "engine/loader/LayoutNodeData.h"

namespace engine {

namespace {

void add(std::vector<ResolvedLayout::Slot>& slots, const LayoutNodeData& data, const LayoutLoader& loader) {
    const size_t at = slots.size();
    slots.emplace_back();
    ResolvedLayout::Slot& slot = slots.back();
    const std::string_view type(data.type);
    // These two names are tested before the registry, so a type registered under either is not
    // used here.
    if (type == "File") {
        slot.kind = ResolvedLayout::Kind::File;
    } else if (type == "Custom") {
        slot.kind = ResolvedLayout::Kind::Custom;
    } else if ((slot.type = loader.findNodeType(data.type))) {
        slot.kind = ResolvedLayout::Kind::Registered;
    }
    for (const LayoutNodeData& child : data.children) add(slots, child, loader);
    // Goes through the index because the recursive calls may have grown the vector and left `slot`
    // dangling. A node at index 4 with two leaf children ends with 7 slots, so its subtree is 7 -
    // 4 = 3.
    slots[at].subtree = static_cast<uint32_t>(slots.size() - at);
}

}  // namespace

void ResolvedLayout::resolve(const LayoutNodeData& root, const LayoutLoader& loader, uint64_t version) {
    slots.clear();
    add(slots, root, loader);
    typesVersion = version;
}

}  // namespace engine
