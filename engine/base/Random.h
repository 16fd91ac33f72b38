#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's shared pseudo-random source: a 32-bit Mersenne twister. Tests fix it with seed().
class Random {
public:
    static Random* getInstance();

    explicit Random(uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}

    void seed(uint32_t value) { engine_.seed(value); }
    // One raw 32-bit draw.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // Uniform whole number in [a, b] (the bounds are swapped when a > b), without modulo bias.
    int randomInt(int a, int b);
    // Uniform float in [0, 1) from one 32-bit draw.
    float random01();

private:
    std::mt19937 engine_;
};

}  // namespace engine
