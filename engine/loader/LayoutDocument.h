#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/loader/LayoutNodeData.h"
#include "engine/loader/TimelineData.h"

namespace engine {

// A layout file read into plain data: the node tree and its timeline. Building nodes from it
// needs no further checks, so the loader caches these and instantiates them as often as asked.
//
// Reading is strict about the shape of the file and lenient about single members: a file that is
// not JSON, has no "root" object or breaks a limit below is refused; a member of the wrong type or
// out of range is left out (the node keeps its default) and counted in ignoredMembers.
struct LayoutDocument {
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr int kMaxDepth = 64;          // nesting of "children" (the root is depth 1)
    static constexpr int kMaxNodes = 10000;       // nodes in one file
    static constexpr int kMaxKeyFrames = 100000;  // key frames in one file
    static constexpr int kMaxFrame = 1000000;     // highest frame number
    static constexpr float kMaxMagnitude = 1e9f;  // bound of every coordinate, size and angle

    LayoutNodeData root;
    TimelineData timeline;
    int ignoredMembers = 0;
    std::string firstIgnored;  // where the first ignored member was, for the log

    // Null with `error` set when the bytes are refused.
    static std::shared_ptr<const LayoutDocument> parse(const char* data, size_t size, std::string& error);
};

}  // namespace engine
