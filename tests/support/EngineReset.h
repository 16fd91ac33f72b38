#pragma once

namespace testing_support {

// Puts every engine service back to its starting state, so a test can run a second "start" in the
// same process: the director (scenes, actions, schedules, listeners, pool, posted tasks, textures,
// render view) and the device sensors.
class EngineReset {
public:
    static void run();
};

}  // namespace testing_support
