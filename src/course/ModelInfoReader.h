#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "course/MyModelData.h"
#include "engine/math/Vec3.h"

// Reads a build-instruction file (XML) into model data and derives the values the viewer's camera
// needs. Files come in downloaded packages, so they are bounded: larger than kMaxBytes, or with more
// than kMaxEntries items, steps, or parts or names in one step, a file is refused. TinyXML-2 reads
// it with entities processed and whitespace kept (names match exactly as written), within its
// element depth limit.
class ModelInfoReader {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr size_t kMaxEntries = 10000;

    // The viewer's values the reading derives. On a refusal they stay as they were.
    struct Derived {
        int totalIndex = 0;
        engine::Vec3 centre;
        float maxDistanceZ = 5.08f;
        float minDistanceZ = 7.62f;
    };

    struct Result {
        std::unique_ptr<MyModelData> data;  // null when refused
        std::string reason;                 // why it was refused
    };

    // The document in `bytes`; `derived` is updated on success.
    static Result read(const char* bytes, size_t size, Derived& derived);
};
