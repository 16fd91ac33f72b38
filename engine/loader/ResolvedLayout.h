#pragma once

#include <cstdint>
#include <vector>

#include "engine/loader/LayoutLoader.h"

namespace engine {

struct LayoutNodeData;

// What a cached layout keeps found between builds: the node type of every entry, in pre-order, as
// a pointer into the loader's registry, good while the registry's version stays. Each slot also
// holds the size of its subtree, so that the slots of a node's children are found whatever its
// earlier children did.
struct ResolvedLayout {
    enum class Kind : uint8_t { Registered, File, Custom, Unknown };
    struct Slot {
        const LayoutLoader::NodeType* type = nullptr;  // Registered only
        uint32_t subtree = 1;                          // this node and all below it
        Kind kind = Kind::Unknown;
    };

    uint64_t typesVersion = 0;
    std::vector<Slot> slots;

    // Finds every type of the tree again.
    void resolve(const LayoutNodeData& root, const LayoutLoader& loader, uint64_t version);
};

}  // namespace engine
