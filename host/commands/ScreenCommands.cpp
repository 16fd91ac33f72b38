/*
 * Drives the app as a user would, by letting time pass and by sending touches, keys and
 * accelerometer readings, and opens the programming screen. A touch command gets the view, finds a
 * visible node, works out the world points, notes them and then sends the events; a missing view
 * or node ends it with the reason in `failure`. Most commands finish within the current frame,
 * while waits and drags step frames themselves. The log is polled after input is sent, so what it
 * caused is gathered before the next command runs.
 */
#include "host/commands/ScreenCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "host/HostApp.h"
#include "host/NodePath.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "host/commands/ProgrammingSupport.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/ElementMenu.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "ui/PopMenu.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// Rounds to the nearest whole frame and treats negative times as zero. With 60 frames a second,
// 0.5 s gives 30 and 0.2 s gives 12, while 0.005 s gives 0.
uint64_t framesOf(double seconds) { return static_cast<uint64_t>(std::llround(std::max(0.0, seconds) / HostApp::kFrameSeconds)); }

// The visible node a command names, or null with the failure ("tap: no visible node named ...").
engine::Node* shownNode(const std::string& what, const std::string& path, std::string& failure) {
    // The `true` asks for visible nodes. NodePath gives the bare reason, and the command's name is
    // added here so that callers can return the text as it is.
    engine::Node* node = NodePath::find(CommandSupport::runningScene(), path, true, failure);
    if (!node) failure = what + ": " + failure;
    return node;
}

// One-word commands like this one find their first parameter at args[0], whereas the `programming`
// commands below find theirs at args[1].
bool wait(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.advance(std::strtod(command.args[0].c_str(), nullptr));
    return true;
}

bool frames(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.stepFrames(std::strtoull(command.args[0].c_str(), nullptr, 10));
    return true;
}

// Runs the nested check before the first frame and again after each one, up to the limit. For 2
// seconds that is at most 120 frames and 121 checks; for 0 seconds it is one check and no frame.
// The check must already be attached to the command, since it is dereferenced untested.
bool until(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const ScenarioCommand& check = *command.check;
    const uint64_t limit = framesOf(std::strtod(command.args[0].c_str(), nullptr));
    for (uint64_t frame = 0;; ++frame) {
        app.log().poll();
        // Clears the reason of the previous try, so a success leaves no stale text and a timeout
        // reports why the last try failed.
        failure.clear();
        if (check.def->run(app, check, failure)) return true;
        // Tested after the check and before the step, so the state reached by the last permitted
        // frame is still checked.
        if (frame == limit) break;
        app.stepFrame();
    }
    failure = "until " + command.args[0] + ": expect " + command.args[1] + " still fails: " + failure;
    return false;
}

bool tap(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("tap", failure);
    // The node is not looked up without a view, which keeps the reason touchView gave from being
    // overwritten.
    engine::Node* node = view ? shownNode("tap", command.args[0], failure) : nullptr;
    if (!node) return false;
    // The centre is taken before the press, because the tap may move the node or remove it.
    const engine::Vec2 centre = NodeQuery::worldCenter(node);
    // Noted ahead of the press, so in the log the tap comes before whatever it sets off.
    app.log().add("note", "tap " + command.args[0] + " at " + CommandSupport::pointText(centre));
    CommandSupport::press(view, centre);
    app.log().poll();
    return true;
}

bool type(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("type", failure);
    engine::Node* node = view ? shownNode("type", command.args[0], failure) : nullptr;
    if (!node) return false;
    app.log().add("note", "type " + command.args[0] + " \"" + command.args[1] + "\"");
    // The prefix passed along names the node, so a failure inside typeInto needs no further
    // wording here.
    if (!CommandSupport::typeInto(view, node, command.args[1], "type: " + command.args[0], failure)) return false;
    app.log().poll();
    return true;
}

// One finger from `from` to `to`, moved evenly over the frames of `seconds` (one at least),
// lifted at the end. With `via`, the first move (a frame after the press) goes there and the even
// moves start from it.
void dragAlong(HostApp& app, engine::GLView* view, const engine::Vec2& from, const engine::Vec2& to, double seconds,
               const engine::Vec2* via = nullptr) {
    // At least one step, so that even a drag of 0 seconds sends a move before the lift and avoids
    // a division by zero below.
    const uint64_t steps = std::max<uint64_t>(1, framesOf(seconds));
    view->touchesBegan({0}, {from});
    app.log().poll();
    engine::Vec2 start = from;
    if (via) {
        // The frame between the press and this first move keeps the two apart, so a drag with
        // `via` takes one frame more than its seconds say.
        app.stepFrame();
        view->touchesMoved({0}, {*via});
        start = *via;
    }
    for (uint64_t i = 1; i <= steps; ++i) {
        app.stepFrame();
        // Each point is computed from the start and not from the previous point, so rounding does
        // not add up. A drag of 300 points in 0.5 s has 30 steps of 10 points, and at the last one
        // f is 1, which lands on `to`.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        view->touchesMoved({0}, {start + (to - start) * f});
    }
    // Lifted in the frame of the last move, at the exact target.
    view->touchesEnded({0}, {to});
    app.log().poll();
}

constexpr double kDragSeconds = 0.2;
// The first move of a palette drag: well more sideways than up or down.
constexpr float kSidewaysStart = 40.0f;

// A drag from the centre of the node at args[0] to where `target` puts it; args[3] its seconds.
bool dragNode(HostApp& app, const ScenarioCommand& command, std::string& failure,
              engine::Vec2 (*target)(const engine::Vec2& from, const ScenarioCommand& command)) {
    // `drag` and `drag-to` share this code, so the name in failures comes from the command itself.
    const std::string& what = command.name;
    engine::GLView* view = CommandSupport::touchView(what, failure);
    engine::Node* node = view ? shownNode(what, command.args[0], failure) : nullptr;
    if (!node) return false;
    const engine::Vec2 from = NodeQuery::worldCenter(node);
    const engine::Vec2 to = target(from, command);
    app.log().add("note", "drag " + command.args[0] + " from " + CommandSupport::pointText(from) + " to " +
                              CommandSupport::pointText(to));
    // The seconds are the fourth parameter of both commands, which lets one index serve them.
    dragAlong(app, view, from, to, command.args.size() > 3 ? std::strtod(command.args[3].c_str(), nullptr) : kDragSeconds);
    return true;
}

// Reads the two numbers as an offset: from (100, 200), `300 0` leads to (400, 200).
engine::Vec2 movedBy(const engine::Vec2& from, const ScenarioCommand& command) {
    return from + engine::Vec2(CommandSupport::number(command.args[1]), CommandSupport::number(command.args[2]));
}

// Reads the two numbers as the target itself. The start goes unused, but the signature must match
// the `target` pointer of dragNode.
engine::Vec2 pointAt(const engine::Vec2&, const ScenarioCommand& command) {
    return engine::Vec2(CommandSupport::number(command.args[1]), CommandSupport::number(command.args[2]));
}

bool drag(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    return dragNode(app, command, failure, &movedBy);
}

bool dragTo(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    return dragNode(app, command, failure, &pointAt);
}

// As a finger does: pressed on the ball, moved to the place of PERCENT on the bar, lifted.
bool slide(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("slide", failure);
    engine::Node* node = view ? shownNode("slide", command.args[0], failure) : nullptr;
    if (!node) return false;
    // The path may lead to any kind of node, so the type is tested before slider calls are made,
    // and the failure names the class found.
    auto* slider = dynamic_cast<engine::ui::Slider*>(node);
    if (!slider) {
        failure = "slide: " + command.args[0] + " (" + NodeQuery::className(node) + ") is not a slider";
        return false;
    }
    const int percent = CommandSupport::whole(command.args[1]);
    // A value above the slider's maximum has no place on the bar, so it is refused before any
    // touch is sent.
    if (percent > slider->getMaxPercent()) {
        failure = "slide: " + command.args[0] + " goes to " + std::to_string(slider->getMaxPercent()) + ", not " +
                  command.args[1];
        return false;
    }
    const engine::Size& size = slider->getContentSize();
    // Maps a value to a world point half way up the bar. On a bar 200 wide with a maximum of 100,
    // 80 lies at x 160 in the slider's own space.
    const auto placeOf = [&](int p) {
        const float x = static_cast<float>(p) / static_cast<float>(slider->getMaxPercent()) * size.width;
        return slider->convertToWorldSpace(engine::Vec2(x, size.height / 2.0f));
    };
    // Both points are worked out before the press, while the slider still holds its old value;
    // afterwards `from` would no longer be where the ball was.
    const engine::Vec2 from = placeOf(slider->getPercent());
    const engine::Vec2 to = placeOf(percent);
    app.log().add("note", "slide " + command.args[0] + " from " + std::to_string(slider->getPercent()) + " to " +
                              command.args[1] + " at " + CommandSupport::pointText(to));
    // No frame is stepped between the three events, so the whole slide happens at one moment of
    // the app's clock.
    view->touchesBegan({0}, {from});
    view->touchesMoved({0}, {to});
    view->touchesEnded({0}, {to});
    app.log().poll();
    // The events alone do not prove that the slider took them, so its value is read back and must
    // match exactly.
    if (slider->getPercent() == percent) return true;
    failure = "slide: " + command.args[0] + " holds " + std::to_string(slider->getPercent()) + " after the drag, not " +
              command.args[1] + " (disabled, or covered)";
    return false;
}

bool touch(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("touch", failure);
    if (!view) return false;
    const engine::Vec2 point(CommandSupport::number(command.args[1]), CommandSupport::number(command.args[2]));
    // Finger 0 is also the one the drags and slides use. Another id lets a script hold several
    // fingers down at once, since each call sends a single event and leaves lifting to a later
    // command.
    const int id = command.args.size() > 3 ? CommandSupport::whole(command.args[3]) : 0;
    const std::string& phase = command.args[0];
    if (phase == "down") {
        view->touchesBegan({id}, {point});
    } else if (phase == "move") {
        view->touchesMoved({id}, {point});
    } else if (phase == "cancel") {
        view->touchesCancelled({id}, {point});
    } else {
        view->touchesEnded({id}, {point});
    }
    app.log().poll();
    return true;
}

// Sends both halves of the key stroke one after the other within the same frame. The events are
// local objects, so nothing may hold on to them after the dispatch.
bool back(HostApp& app, const ScenarioCommand&, std::string&) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::EventKeyboard pressed(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&pressed);
    engine::EventKeyboard released(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&released);
    app.log().poll();
    return true;
}

bool tilt(HostApp& app, const ScenarioCommand& command, std::string&) {
    engine::Acceleration reading;
    reading.x = CommandSupport::number(command.args[0]);
    reading.y = CommandSupport::number(command.args[1]);
    reading.z = CommandSupport::number(command.args[2]);
    // Stamped with the app's own clock, which moves by stepped frames, so readings line up with
    // the rest of the scenario.
    reading.timestamp = app.now();
    // A reading the device does not take is noted but does not fail the command, so a script can
    // tilt whether or not the app is listening.
    if (!engine::Device::getInstance()->injectAcceleration(reading)) {
        app.log().add("note", "tilt dropped: the accelerometer is off");
    }
    app.log().poll();
    return true;
}

// Taps a button of the newest visible dialog and then checks that the tap got there. The check is
// needed because a tap goes to a point on the screen, where something lying above the dialog may
// take it.
bool answer(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const bool ok = command.args[0] == "ok";
    DialogRecorder& recorder = app.dialogs();
    DialogRecorder::Dialog dialog;
    // Looked up ahead of the touch view, so a script with no dialog open is told exactly that.
    if (!recorder.newestVisible(dialog, app.now())) {
        failure = "answer: no open dialog to answer";
        return false;
    }
    engine::GLView* view = CommandSupport::touchView("answer", failure);
    if (!view) return false;
    // As the user would: a tap on the dialog's own button.
    engine::Node* button = NodeQuery::findVisible(dialog.menu.get(), ok ? "ok" : "cancel");
    if (!button) {
        failure = "answer: the open dialog \"" + dialog.name + "\" has no " + (ok ? "OK" : "Cancel");
        return false;
    }
    const engine::Vec2 centre = NodeQuery::worldCenter(button);
    app.log().add("note", std::string("answered ") + (ok ? "OK" : "Cancel") + " to " + dialog.name + " (tap " +
                              button->getName() + " at " + CommandSupport::pointText(centre) + ")");
    // Dialogs recorded from this index on came up through the tap. With 3 before and 4 after, just
    // the entry at index 3 is examined below.
    const size_t shownBefore = recorder.dialogs(app.now()).size();
    // Held weakly, so that watching the dialog does not keep it alive once the tap has closed it.
    const engine::WeakPtr<PopMenu> menu = dialog.menu;
    CommandSupport::press(view, centre);
    app.log().poll();
    // A button that was reached closes its dialog, or its callback filled the dialog anew.
    const std::vector<DialogRecorder::Dialog> after = recorder.dialogs(app.now());
    // Leaving the running scene is the first sign that the button worked. The second, tested next,
    // is the same menu turning up among the new entries, which means the callback reused it for
    // another dialog.
    bool reached = !NodeQuery::isUnder(menu.get(), CommandSupport::runningScene());
    for (size_t i = shownBefore; i < after.size() && !reached; ++i) reached = after[i].menu.get() == menu.get();
    if (!reached) {
        failure = "answer: the tap at " + CommandSupport::pointText(centre) + " did not reach the " +
                  (ok ? "OK" : "Cancel") + " button of \"" + dialog.name + "\"";
        return false;
    }
    return true;
}

// As the home wheel and the course pages open it: the screen on the running scene (made when there
// is none), then its slide in.
bool programmingOpen(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) {
        failure = "programming open: no running scene";
        return false;
    }
    ProgrammingMainLayer* screen = ProgrammingSupport::screen();
    // An absent screen and one resting out of sight may both be opened. Anything else is refused,
    // since cutScenes would then act on a screen already in view or on its way.
    if (screen && !ProgrammingSupport::isHidden(screen)) {
        failure = std::string("programming open: the programming screen is ") + (screen->isSliding() ? "sliding" : "shown");
        return false;
    }
    // Asked for only after the guard above, as this call may build the screen, which the lookup
    // through ProgrammingSupport does not do.
    screen = ProgramControl::screen();
    if (!screen) {
        failure = "programming open: the programming screen cannot be built";
        return false;
    }
    app.log().add("note", "programming open " + command.args[1]);
    // The number goes on unchanged: 0 as from the home wheel, otherwise a course id. No frame is
    // stepped here, so a script has to let the slide end before `programming toggle` or
    // `programming drag`, which both need the screen shown and still.
    screen->cutScenes(CommandSupport::whole(command.args[1]));
    app.log().poll();
    return true;
}

bool programmingToggle(HostApp& app, const ScenarioCommand&, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("programming toggle", failure);
    ProgrammingMainLayer* screen = view ? ProgrammingSupport::shownScreen("programming toggle", failure) : nullptr;
    engine::ui::MenuItemToggle* toggle = screen ? screen->getPlayToggle() : nullptr;
    if (!toggle) {
        // Written only when the screen was found; otherwise `failure` already tells why there is
        // no view or no shown screen.
        if (screen) failure = "programming toggle: the screen has no run toggle";
        return false;
    }
    const engine::Vec2 centre = NodeQuery::worldCenter(toggle);
    app.log().add("note", "tap the run toggle at " + CommandSupport::pointText(centre));
    CommandSupport::press(view, centre);
    app.log().poll();
    return true;
}

// A finger on the palette block, moved sideways first (so the palette gives out a canvas block
// rather than scrolling), then evenly to the point, and lifted there.
bool programmingDrag(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const std::string what = "programming drag";
    engine::GLView* view = CommandSupport::touchView(what, failure);
    ProgrammingMainLayer* screen = view ? ProgrammingSupport::shownScreen(what, failure) : nullptr;
    ElementMenu* block =
        screen ? ProgrammingSupport::paletteBlock(screen, CommandSupport::whole(command.args[1]), what, failure) : nullptr;
    if (!block) return false;
    // Read before the finger goes down, because the drag may rearrange the palette.
    const engine::Vec2 from = ProgrammingSupport::grip(block);
    const engine::Vec2 aside = from + engine::Vec2(kSidewaysStart, 0.0f);
    const engine::Vec2 to(CommandSupport::number(command.args[2]), CommandSupport::number(command.args[3]));
    app.log().add("note", "drag palette block " + command.args[1] + " from " + CommandSupport::pointText(from) + " to " +
                              CommandSupport::pointText(to));
    // Takes 13 frames, one for the sideways move and 12 for the rest. From (100, 500) to (1100,
    // 800) the finger first goes to (140, 500) and then moves 80 right and 25 up in each step.
    dragAlong(app, view, from, to, kDragSeconds, &aside);
    return true;
}

}  // namespace

// The parameter forms here fix the indexes the handlers read: `?SECONDS` has to stay fourth in
// both drags and `?ID` fourth in `touch`. All rows run in the App phase, as they need a running
// app to act on.
std::vector<CommandDef> ScreenCommands::table() {
    return {
        {"wait", {"SECONDS:T"}, Phase::App, &wait, "0.5",
         "advances the clock by SECONDS in 1/60 s frames (rounded to the nearest frame), at most a day"},
        {"frames", {"N:F"}, Phase::App, &frames, "3", "advances N frames, at most a day's worth (5184000)"},
        {"until", {"SECONDS:T", "CHECK:E"}, Phase::App, &until, "2 scene SplashScene",
         "steps frames until the check holds (CHECK is what follows `expect`: `until 5 dialog Disconnect`), at "
         "most SECONDS; else fails naming the check and why it still fails. A check that holds at once steps no "
         "frame"},
        {"tap", {"PATH:P"}, Phase::App, &tap, "panel/btn#2",
         "touch down and up, in the same frame, at the world centre of the visible node at PATH"},
        {"type", {"PATH:P", "TEXT:R"}, Phase::App, &type, "name Ada Lovelace",
         "replaces the text of the text field or edit box at PATH as typing does: a tap opens its keyboard (when it "
         "is not open), the old text goes, TEXT comes (`\"\"` for none), then Done. Fails when the tap opens no "
         "keyboard"},
        {"drag", {"PATH:P", "DX:N", "DY:N", "?SECONDS:T"}, Phase::App, &drag, "knob 300 0 0.5",
         "one finger pressed at the centre of the node at PATH, moved by DX, DY (design points, y up) evenly each "
         "frame over SECONDS (default 0.2), lifted at the end"},
        {"drag-to", {"PATH:P", "X:N", "Y:N", "?SECONDS:T"}, Phase::App, &dragTo, "@Slider 420 530",
         "the same, to the design point X, Y"},
        {"slide", {"PATH:P", "PERCENT:C"}, Phase::App, &slide, "volume 80",
         "the slider at PATH, as a finger moves it within one frame: pressed on its ball, moved to the place of "
         "PERCENT on its bar, lifted. Fails when it does not hold PERCENT afterwards (disabled, or covered)"},
        {"touch", {"PHASE:down|move|up|cancel", "X:N", "Y:N", "?ID:I"}, Phase::App, &touch, "move -1.5 2e2 3",
         "one raw touch in design coordinates, finger ID (default 0); `cancel` ends it as the system does when it "
         "takes the touch away"},
        {"back", {}, Phase::App, &back, "", "the back key, pressed and released"},
        {"tilt", {"X:N", "Y:N", "Z:N"}, Phase::App, &tilt, "0 -0.5 1",
         "one accelerometer reading in g (dropped, with a note, while the app has the accelerometer off)"},
        {"answer", {"BUTTON:ok|cancel"}, Phase::App, &answer, "cancel",
         "taps the OK or Cancel button of the newest open, visible dialog, as `tap` does (buttons \"ok\" and "
         "\"cancel\"), so the dialog's callback gets 1 or 0 and the dialog closes. Fails when no dialog is open, "
         "when its Cancel is hidden (an OK-only dialog), or when the tap does not reach the button (something above "
         "the dialog takes it)"},
        {"programming open", {"N:I"}, Phase::App, &programmingOpen, "0",
         "opens the programming screen as the home wheel (N 0) and the course pages (N a course id) do: the running "
         "scene's \"ProgrammingMainLayer\", made when there is none, slides in (0.3 s); then the first-use guide "
         "(on the first free opening) or the course's tutorial. Fails unless the screen is absent or hidden"},
        {"programming toggle", {}, Phase::App, &programmingToggle, "",
         "taps the screen's run/stop toggle (as `tap` does). Fails unless the screen is shown"},
        {"programming drag", {"KIND:I", "X:N", "Y:N"}, Phase::App, &programmingDrag, "1 1100 800",
         "drags the palette block of block kind KIND (1 the motor, ...) of the shown category: a finger pressed a "
         "tenth into the block, moved 40 sideways, then evenly over 0.2 s to the design point X, Y, lifted there. "
         "Fails when the palette is hidden or its category has no such block"},
    };
}

}  // namespace host
