#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/math/Vec3.h"

namespace engine {

// A triangle mesh from our own model file: a JSON object with "positions", a flat array of x, y, z
// numbers, and "indices", a flat array of vertex numbers, three per triangle. Other members are
// ignored. A file larger than kMaxBytes, with more than kMaxVertices vertices, an index out of range,
// a count not divisible by three, or a number that is not a finite float is refused.
struct Mesh {
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr size_t kMaxVertices = 65536;

    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    AABB box;

    // Fills `mesh` from the file's bytes; false with the reason when refused (`mesh` is then empty).
    static bool parse(const char* bytes, size_t size, Mesh& mesh, std::string& reason);
};

}  // namespace engine
