#pragma once

#include "engine/math/Color3B.h"

// The 14 module colours as RGB, by a module's colour index (the colour the controller reports for
// a module and a motor block keeps). An index outside 0..13 has no colour.
class DeviceColorTable {
public:
    static constexpr int kColorCount = 14;

    static bool hasColor(int index) { return index >= 0 && index < kColorCount; }
    // The colour of `index`; white for an index without one (callers check hasColor first).
    static engine::Color3B getColor(int index);
};
