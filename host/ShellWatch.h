#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"

class MainMenuScene;

namespace host {

class EventLog;

// Tells the log what the app shell does, read from the running scene at every poll of the log:
// "screen" lines for the home guide, the user info and the joystick with its guide (opened, each
// guide step, closed) and for the screens not built yet ("CourseMenu pending", then closed); "wheel" lines
// for the home wheel (its intro ended, the entry on top whenever it changes, each entry opened).
class ShellWatch {
public:
    explicit ShellWatch(EventLog& log);
    ~ShellWatch();
    ShellWatch(const ShellWatch&) = delete;
    ShellWatch& operator=(const ShellWatch&) = delete;

    void attach();
    void detach();
    void poll();

private:
    // One screen followed from poll to poll: what it is called and, for guides, its step.
    struct Part {
        engine::WeakPtr<engine::Node> node;
        bool open = false;
        int step = -1;
        std::string name;
    };
    void follow(Part& part, engine::Node* now, const std::string& name, bool pending, int step);
    void followWheel(MainMenuScene* home);

    EventLog& log_;
    bool attached_ = false;
    Part homeGuide_;
    Part joystick_;
    Part joystickGuide_;
    Part userInfo_;
    Part pending_;
    engine::WeakPtr<MainMenuScene> home_;
    bool introOver_ = false;
    int onTop_ = -1;
    int opened_ = 0;
};

}  // namespace host
