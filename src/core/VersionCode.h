#pragma once

#include <cstdint>

// A firmware version as four numbers, most significant first. From a version reply (bytes 10 to
// 13) or from dotted server text a.b.c, which gives {0, a, b, c}.
struct VersionCode {
    int32_t part1 = 0;
    int32_t part2 = 0;
    int32_t part3 = 0;
    int32_t part4 = 0;

    bool operator==(const VersionCode& other) const {
        return part1 == other.part1 && part2 == other.part2 && part3 == other.part3 && part4 == other.part4;
    }
    bool operator!=(const VersionCode& other) const { return !(*this == other); }
};
