#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"

class GuideDataBase;

namespace host {

class EventLog;

// Tells the log what the programming screen does, as "screen" lines: the screen shown or hidden
// (once a slide has ended), and its first-use guide, course tutorial, saved-program list and the
// block animation card opened or closed; and, as "guide" lines, every tutorial step performed
// (its id, its type and what it does; the end). The screen's state is read from the running scene
// at every poll of the log; the steps are heard from the tutorial data as they are performed.
class ProgrammingWatch {
public:
    explicit ProgrammingWatch(EventLog& log);
    ~ProgrammingWatch();
    ProgrammingWatch(const ProgrammingWatch&) = delete;
    ProgrammingWatch& operator=(const ProgrammingWatch&) = delete;

    void attach();
    void detach();
    void poll();

    // "step 3 type 4: value 80".
    static std::string describe(const GuideDataBase& step);

private:
    enum class Place { Absent, Hidden, Shown };
    struct Part {
        const char* what;
        engine::WeakPtr<engine::Node> node;
        bool open = false;
    };
    void follow(Part& part, engine::Node* now);

    EventLog& log_;
    bool attached_ = false;
    Place place_ = Place::Absent;
    engine::WeakPtr<engine::Node> screen_;
    Part guide_{"first-use guide", {}, false};
    Part tutorial_{"tutorial", {}, false};
    Part list_{"saved programs", {}, false};
    Part card_{"animation card", {}, false};
};

}  // namespace host
