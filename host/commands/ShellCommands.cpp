/*
 * Turns scripted commands into finger touches on the home wheel and the joystick, and checks what
 * the two show afterwards. The command functions find their target in the running scene, send
 * touches through the engine's view, and poll the log so that what the touch caused is picked up
 * before the next command. No finger state is kept here: press, move and release are separate
 * commands that meet in the view's record of a finger by its number, so a press has to come before
 * the other two. A function that cannot do its work returns false with the reason in failure.
 */
#include "host/commands/ShellCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "host/HostApp.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "shell/JoystickItem.h"
#include "shell/JoystickLayer.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuScene.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

constexpr float kWheelDrag = 300.0f;
// wheel divides this by the frame length to get its number of moves, so the drag takes the same
// time whatever the frame rate.
constexpr double kWheelDragSeconds = 0.2;

// Returns the home scene only once its menu exists. Callers that need no more than the check use
// it as a condition and drop the pointer; what is the command's name, put in front of the failure.
MainMenuScene* homeFor(const std::string& what, std::string& failure) {
    auto* home = dynamic_cast<MainMenuScene*>(CommandSupport::runningScene());
    if (!home || !home->getMenu()) failure = what + ": the running scene is not the home scene";
    return home && home->getMenu() ? home : nullptr;
}

// The topmost joystick on the running scene.
JoystickLayer* joystickFor(const std::string& what, std::string& failure) {
    // Looks at direct children only, from the last back to the first, so with two joysticks open
    // the one later in the list wins. No scene and no joystick end in the same failure.
    engine::Scene* scene = CommandSupport::runningScene();
    if (scene) {
        const auto& children = scene->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* joystick = dynamic_cast<JoystickLayer*>(*it)) return joystick;
        }
    }
    failure = what + ": no joystick is open";
    return nullptr;
}

// The optional finger number at position at, or finger 0 when the scenario leaves it out. The
// position differs by command: 2 after a handle or a distance, 1 for release.
int fingerOf(const ScenarioCommand& command, size_t at) {
    return command.args.size() > at ? CommandSupport::whole(command.args[at]) : 0;
}

// A finger across the wheel, 300 points to one side in 0.2 s, at mid-height.
bool wheel(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("wheel", failure);
    if (!view || !homeFor("wheel", failure)) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 from(visible.width / 2, visible.height / 2);
    // Anything but "left" drags right; the table lists just these two words. The y offset is zero,
    // which keeps the drag level.
    const engine::Vec2 to = from + engine::Vec2(command.args[0] == "left" ? -kWheelDrag : kWheelDrag, 0.0f);
    app.log().add("note", "wheel " + command.args[0] + " from " + CommandSupport::pointText(from));
    const auto steps = static_cast<int>(std::llround(kWheelDragSeconds / HostApp::kFrameSeconds));
    // The finger goes down before the first frame is stepped, and a frame runs before each move,
    // so the app sees the drag spread over time and not as one jump. If the division gave 12
    // steps, each move would add 25 points, and the twelfth would land exactly on to.
    view->touchesBegan({0}, {from});
    app.log().poll();
    for (int i = 1; i <= steps; ++i) {
        app.stepFrame();
        view->touchesMoved({0}, {from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))});
    }
    // Lifted where the last move left it, so the lift adds no movement of its own.
    view->touchesEnded({0}, {to});
    app.log().poll();
    return true;
}

// Down and up at the same point with no frame between them and no move, which makes it a tap and
// not a short drag.
bool wheelOpen(HostApp& app, const ScenarioCommand&, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("wheel open", failure);
    if (!view || !homeFor("wheel open", failure)) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    app.log().add("note", "wheel open: tap at " + CommandSupport::pointText(centre));
    view->touchesBegan({0}, {centre});
    view->touchesEnded({0}, {centre});
    app.log().poll();
    return true;
}

// Checks the handle and the finger before it touches anything, so a refused press leaves the
// joystick as it was.
bool press(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("joystick press", failure);
    JoystickLayer* joystick = view ? joystickFor("joystick press", failure) : nullptr;
    if (!joystick) return false;
    const int n = CommandSupport::whole(command.args[1]);
    const auto& items = joystick->getItems();
    // Handles count from 1 in the scenario and from 0 in the list: with 3 items, 1 to 3 are
    // accepted and 3 reads items[2]. The test for n below 1 comes first because the cast would
    // turn a negative number into a huge one, and an item without a knob is refused since there is
    // no point to touch.
    if (n < 1 || static_cast<size_t>(n) > items.size() || !items[n - 1]->getHandle()) {
        failure = "joystick press: no handle " + command.args[1] + " (" + std::to_string(items.size()) + " handles)";
        return false;
    }
    const int finger = fingerOf(command, 2);
    // One number stands for one finger, and move and release look it up by that number, so a
    // second press with it is refused until the first is released. Two handles can be held at once
    // by giving them different numbers.
    if (view->getTouch(finger)) {
        failure = "joystick press: finger " + std::to_string(finger) + " is down already";
        return false;
    }
    const engine::Vec2 at = NodeQuery::worldCenter(items[n - 1]->getHandle());
    app.log().add("note", "joystick finger " + std::to_string(finger) + " on handle " + command.args[1] + " at " +
                              CommandSupport::pointText(at));
    view->touchesBegan({finger}, {at});
    app.log().poll();
    return true;
}

// The finger of the command, down; null with the failure.
engine::Touch* fingerDown(engine::GLView* view, const std::string& what, int finger, std::string& failure) {
    // With a null view the failure is left alone, so the reason given by touchView is not
    // overwritten.
    engine::Touch* touch = view ? view->getTouch(finger) : nullptr;
    if (view && !touch) failure = what + ": finger " + std::to_string(finger) + " is not down";
    return touch;
}

// The distance counts from where the finger went down, not from where it is now: a move of 80
// followed by a move of 40 leaves it 40 points above the start, not 120. The x of the start is
// kept, so sideways drift cannot build up.
bool move(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("joystick move", failure);
    const int finger = fingerOf(command, 2);
    engine::Touch* touch = fingerDown(view, "joystick move", finger, failure);
    if (!touch) return false;
    const engine::Vec2 to = touch->getStartLocation() + engine::Vec2(0.0f, CommandSupport::number(command.args[1]));
    app.log().add("note", "joystick finger " + std::to_string(finger) + " to " + CommandSupport::pointText(to));
    view->touchesMoved({finger}, {to});
    app.log().poll();
    return true;
}

bool release(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("joystick release", failure);
    const int finger = fingerOf(command, 1);
    engine::Touch* touch = fingerDown(view, "joystick release", finger, failure);
    if (!touch) return false;
    // The finger's last position, copied before touchesEnded, so nothing after that call depends
    // on the touch object.
    const engine::Vec2 at = touch->getLocation();
    app.log().add("note", "joystick finger " + std::to_string(finger) + " lifted");
    view->touchesEnded({finger}, {at});
    app.log().poll();
    return true;
}

bool wheelOnTop(HostApp&, const ScenarioCommand& command, std::string& failure) {
    MainMenuScene* home = homeFor("expect wheel", failure);
    if (!home) return false;
    // The entry is worked out from the home scene's position, which also has a value in mid-swing.
    // That is why the check fails while the scene is busy even if the name already matches.
    const MainMenu::Entry top = MainMenu::entryAt(home->getPosition());
    if (!home->getBusy() && command.args[1] == MainMenu::entryName(top)) return true;
    failure = std::string("the wheel shows ") + MainMenu::entryName(top) + " on top" +
              (home->getBusy() ? " (still busy)" : "");
    return false;
}

// Compares the exact number of items, so both a missing and an extra handle fail.
bool handles(HostApp&, const ScenarioCommand& command, std::string& failure) {
    JoystickLayer* joystick = joystickFor("expect handles", failure);
    if (!joystick) return false;
    if (joystick->getItems().size() == static_cast<size_t>(CommandSupport::whole(command.args[1]))) return true;
    failure = "the joystick shows " + std::to_string(joystick->getItems().size()) + " handles";
    return false;
}

// Reads the colour from the item and not from its knob, so unlike press it works on an item that
// has no knob.
bool handle(HostApp&, const ScenarioCommand& command, std::string& failure) {
    JoystickLayer* joystick = joystickFor("expect handle", failure);
    if (!joystick) return false;
    const int n = CommandSupport::whole(command.args[1]);
    const auto& items = joystick->getItems();
    if (n < 1 || static_cast<size_t>(n) > items.size()) {
        failure = "no handle " + command.args[1] + " (" + std::to_string(items.size()) + " handles)";
        return false;
    }
    const int colour = items[n - 1]->getColorId();
    if (colour == CommandSupport::whole(command.args[2])) return true;
    failure = "handle " + command.args[1] + " has colour " + std::to_string(colour);
    return false;
}

}  // namespace

// Each row gives the command's words, its parameters (a leading ? marks an optional one), the
// phase, the function, sample arguments and the help text. The functions read args by index,
// counted after the first word of the command: for "wheel left" args[0] is "left", while for
// "joystick press 1 0" args[0] is "press", the handle is args[1] and the finger args[2]. Changing
// the order of parameters here means changing those indexes.
std::vector<CommandDef> ShellCommands::table() {
    return {
        {"wheel", {"WAY:left|right"}, Phase::App, &wheel, "left",
         "on the home scene, a finger drags 300 points that way across the wheel (from the middle of the screen) "
         "in 0.2 s and lifts: the wheel turns one entry on (right brings the entry on its left to the top)"},
        {"wheel open", {}, Phase::App, &wheelOpen, "",
         "a tap at the middle of the screen: the wheel opens the entry on top"},
        {"joystick press", {"N:C", "?ID:C"}, Phase::App, &press, "1 0",
         "finger ID (default 0) goes down on the knob of the joystick's handle N (from 1, in the order of the "
         "module list)"},
        {"joystick move", {"DY:N", "?ID:C"}, Phase::App, &move, "80 0",
         "finger ID moves to DY points above where it went down (negative: below); the handle follows up to 160"},
        {"joystick release", {"?ID:C"}, Phase::App, &release, "0", "finger ID is lifted where it is"},
    };
}

// The same indexing holds for the checks: in "expect handle 1 3" args[0] is "handle", args[1] the
// handle number and args[2] the colour.
std::vector<CommandDef> ShellCommands::checks() {
    return {
        {"expect wheel", {"ENTRY:programming|joystick|courses"}, Phase::App, &wheelOnTop, "joystick",
         "the home wheel, at rest (its intro and swing over), shows ENTRY on top"},
        {"expect handles", {"N:C"}, Phase::App, &handles, "3", "the open joystick shows N handles"},
        {"expect handle", {"N:C", "COLOUR:C"}, Phase::App, &handle, "1 3",
         "the joystick's handle N drives colour channel COLOUR"},
    };
}

}  // namespace host
