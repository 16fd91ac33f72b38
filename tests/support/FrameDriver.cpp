#include "support/FrameDriver.h"

#include <cmath>

#include "engine/base/Director.h"

namespace testing_support {

void FrameDriver::step(int frames) { step(frames, dt_); }

void FrameDriver::step(int frames, float dt) {
    auto* director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(dt);
        ++frames_;
    }
}

int FrameDriver::stepSeconds(float seconds) {
    if (seconds <= 0.0f || dt_ <= 0.0f) return 0;
    // The tolerance keeps an exact multiple (0.5 s at 1/64) from rounding up to one frame more.
    int frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / dt_ - 1e-6));
    step(frames);
    return frames;
}

}  // namespace testing_support
