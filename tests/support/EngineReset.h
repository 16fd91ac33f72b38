#pragma once

namespace testing_support {

// Puts every engine service back to its starting state, so a test can run a second "start" in the
// same process: the director (scenes, actions, schedules, listeners, pool, posted tasks, textures,
// render view), the device sensors, the sprite-frame and shader-program caches, the audio engine and
// the video durations.
class EngineReset {
public:
    static void run();
};

}  // namespace testing_support
