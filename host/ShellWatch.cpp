/*
 * Compares the running scene with what the last poll saw and logs the differences, as screen lines
 * for layers that come and go and as wheel lines for the home menu. One helper serves all the
 * screens through a Part that remembers node, name and step. The wheel has its own state, tied to
 * the current home scene.
 */
#include "host/ShellWatch.h"

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"
#include "host/NodeQuery.h"
#include "settings/UserInfoLayer.h"
#include "shell/JoystickGuide.h"
#include "shell/JoystickLayer.h"
#include "shell/MainGuide.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuScene.h"
#include "shell/PendingScreen.h"

namespace host {

ShellWatch::ShellWatch(EventLog& log) : log_(log) {}

ShellWatch::~ShellWatch() { detach(); }

void ShellWatch::attach() {
    log_.setPollHook(this, [this] { poll(); });
    attached_ = true;
}

void ShellWatch::detach() {
    if (!attached_) return;
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

// A node replaced between two polls gives closed and then opened in the same call. A negative step
// stands for a screen without steps.
void ShellWatch::follow(Part& part, engine::Node* now, const std::string& name, bool pending, int step) {
    // A screen that has been destroyed reads as null.
    engine::Node* before = part.node.get();
    if (part.open && (!before || before != now)) {
        // The stored name is used because a pending screen takes its name from its node, and the
        // name passed in is empty once that has gone.
        log_.add("screen", part.name + " closed");
        part.open = false;
    }
    if (now && !part.open) {
        part.name = name;
        log_.add("screen", name + (pending ? " pending" : " opened"));
        part.open = true;
        // Makes the first step count as a change, so even step 0 is logged right after the
        // opening.
        part.step = -1;
    }
    if (now && step >= 0 && step != part.step) {
        log_.add("screen", name + " step " + std::to_string(step));
        part.step = step;
    }
    part.node = now;
}

void ShellWatch::followWheel(MainMenuScene* home) {
    // Another home scene starts afresh: its intro, top entry and openings are told from the
    // beginning.
    if (home != home_.get()) {
        home_ = home;
        introOver_ = false;
        onTop_ = -1;
        opened_ = 0;
    }
    if (!home || !home->getMenu()) return;
    MainMenu* wheel = home->getMenu();
    // Once the intro is over it stays so for this scene; a home that gets busy again does not
    // silence the lines below.
    if (!introOver_ && !home->getBusy()) {
        introOver_ = true;
        log_.add("wheel", "intro ended");
    }
    if (!introOver_) return;
    const int top = MainMenu::entryAt(home->getPosition());
    if (top != onTop_) {
        log_.add("wheel", std::string("on top: ") + MainMenu::entryName(static_cast<MainMenu::Entry>(top)));
        onTop_ = top;
    }
    for (; opened_ < wheel->getOpenedCount(); ++opened_) {
        log_.add("wheel", std::string("opened: ") +
                              MainMenu::entryName(static_cast<MainMenu::Entry>(wheel->getLastOpened())));
    }
}

void ShellWatch::poll() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* home = dynamic_cast<MainMenuScene*>(scene);
    followWheel(home);

    MainGuide* guide = NodeQuery::topChild<MainGuide>(scene);
    follow(homeGuide_, guide, "home guide", false, guide ? guide->getStep() : -1);
    JoystickLayer* joystick = NodeQuery::topChild<JoystickLayer>(scene);
    follow(joystick_, joystick, "joystick", false, -1);
    // Searched for below the joystick layer, not the scene, so the layer has to be found first.
    JoystickGuide* joystickGuide = NodeQuery::topChild<JoystickGuide>(joystick);
    follow(joystickGuide_, joystickGuide, "joystick guide", false, joystickGuide ? joystickGuide->getStep() : -1);
    follow(userInfo_, NodeQuery::topChild<UserInfoLayer>(scene), "user info", false, -1);
    PendingScreen* pending = NodeQuery::topChild<PendingScreen>(scene);
    follow(pending_, pending, pending ? pending->getClassName() : std::string(), true, -1);
}

}  // namespace host
