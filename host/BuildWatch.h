#pragma once

#include <string>

#include "engine/base/WeakPtr.h"

class CourseBuildAction;

namespace engine {
class Node;
}

namespace host {

class EventLog;

// Tells the log what the build viewer on the running scene shows, at every poll of the log:
// a "build" line each time it shows a step (the step over the total, the parts moving and those
// standing, the part key with its handbook name and count, the tip) and one whenever its camera
// has moved (eye, centre, distance, zoom bounds): after each step's aim, orbit and pinch.
class BuildWatch {
public:
    explicit BuildWatch(EventLog& log);
    ~BuildWatch();
    BuildWatch(const BuildWatch&) = delete;
    BuildWatch& operator=(const BuildWatch&) = delete;

    void attach();
    void detach();
    void poll();

    // The first build viewer on the running scene (depth first), or null.
    static CourseBuildAction* findViewer();
    // "step 2/6: moving beam; standing ctrl; part 11010102 \"Beam\" x2; tip \"...\"".
    static std::string stepLine(const CourseBuildAction& viewer);
    // "eye (x, y, z) centre (x, y, z) distance D bounds MIN..MAX".
    static std::string cameraLine(const CourseBuildAction& viewer);

private:
    EventLog& log_;
    bool attached_ = false;
    engine::WeakPtr<engine::Node> viewer_;
    unsigned shown_ = 0;
    std::string camera_;
};

}  // namespace host
