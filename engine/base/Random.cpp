#include "engine/base/Random.h"

#include <utility>

namespace engine {

Random* Random::getInstance() {
    static Random instance;
    return &instance;
}

int Random::randomInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    uint32_t draw = next();
    if (span != (uint64_t{1} << 32)) {
        // Reject the top partial block of the 2^32 draws so every value is equally likely.
        const uint64_t limit = (uint64_t{1} << 32) / span * span;
        while (draw >= limit) draw = next();
        draw = static_cast<uint32_t>(draw % span);
    }
    return static_cast<int>(static_cast<int64_t>(a) + draw);
}

float Random::random01() {
    // The top 24 bits fit a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
