#pragma once

#include <cstdint>

namespace testing_support {

// Steps the director's frame loop with a fixed dt (1/64 s by default: exact in binary, so sums of
// frame times are exact).
class FrameDriver {
public:
    explicit FrameDriver(float dt = 1.0f / 64.0f) : dt_(dt) {}

    void step(int frames = 1);
    void step(int frames, float dt);
    // Whole frames until at least `seconds` have passed; returns how many were stepped.
    int stepSeconds(float seconds);

    float dt() const { return dt_; }
    uint64_t framesStepped() const { return frames_; }

private:
    float dt_;
    uint64_t frames_ = 0;
};

}  // namespace testing_support
