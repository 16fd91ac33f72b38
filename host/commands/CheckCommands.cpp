/*
 * Holds the "expect" commands, with which a scenario states what must be true at that moment. Each
 * check compares a piece of state with its arguments and returns true, or fills the failure text,
 * as a rule with what was found instead, and returns false. None of them steps a frame, so a check
 * judges the present state and whatever has been recorded up to now; waiting is left to other
 * commands. Their sources are the running scene, the store and files, the event log, the recorded
 * Java calls, the local server, the simulated robot and the app's managers. In each, args[0] is
 * the word after "expect" and the parameters start at args[1].
 */
#include "host/commands/CheckCommands.h"

#include <filesystem>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "host/HostApp.h"
#include "host/NodePath.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"
#include "host/ScenarioParser.h"
#include "host/commands/CommandSupport.h"
#include "host/ProgrammingWatch.h"
#include "host/commands/ProgrammingSupport.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "sim/SimFrameDump.h"
#include "sim/server/AppServer.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

bool scene(HostApp&, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* running = CommandSupport::runningScene();
    // With no scene running the check fails, and the message then says "none".
    if (running && NodeQuery::isClass(running, command.args[1])) return true;
    failure = "expected scene " + command.args[1] + ", the running scene is " +
              (running ? NodeQuery::className(running) : std::string("none"));
    return false;
}

bool node(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // The flag limits the search to visible nodes, and the search itself writes the failure text
    // when it finds nothing.
    return NodePath::find(CommandSupport::runningScene(), command.args[1], true, failure) != nullptr;
}

bool noNode(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // Finding nothing is the good outcome here, so the reason the search gives for it goes into a
    // throwaway text and not into the command's failure.
    std::string unused;
    if (!NodePath::find(CommandSupport::runningScene(), command.args[1], true, unused)) return true;
    failure = "a visible node named \"" + command.args[1] + "\" is on the scene";
    return false;
}

bool text(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const std::string& path = command.args[1];
    // Hidden nodes are accepted here, unlike in the two checks above, so a text can be checked
    // before its node is shown.
    engine::Node* found = NodePath::find(CommandSupport::runningScene(), path, false, failure);
    if (!found) return false;
    auto shown = NodeQuery::textOf(found);
    // Having no text at all is kept apart from showing an empty one: a node whose text is empty
    // goes on to the comparison.
    if (!shown) {
        failure = "node \"" + path + "\" (" + NodeQuery::className(found) + ") has no text";
        return false;
    }
    if (*shown == command.args[2]) return true;
    failure = "node \"" + path + "\" shows \"" + *shown + "\", expected \"" + command.args[2] + "\"";
    return false;
}

bool store(HostApp&, const ScenarioCommand& command, std::string& failure) {
    auto* values = engine::UserDefault::getInstance();
    const std::string& key = command.args[1];
    // The key is looked for first, since reading a key that is missing would give a default that
    // looks like a stored value.
    if (!values->hasKey(key)) {
        failure = "the store has no \"" + key + "\"";
        return false;
    }
    const std::string value = values->getStringForKey(key);
    // Compared as text, whatever type the app wrote: a stored number 2 matches "2", and a switch
    // matches "true" or "false".
    if (value == command.args[2]) return true;
    failure = "the store holds \"" + value + "\" for \"" + key + "\", expected \"" + command.args[2] + "\"";
    return false;
}

bool noStore(HostApp&, const ScenarioCommand& command, std::string& failure) {
    if (!engine::UserDefault::getInstance()->hasKey(command.args[1])) return true;
    failure = "the store has \"" + command.args[1] + "\"";
    return false;
}

// Turns a scenario's relative path into a full one and refuses a path that leaves the writable
// folder; full is only of use when this returns true.
bool writablePathOf(HostApp& app, const std::string& path, std::string& full, std::string& failure) {
    return CommandSupport::pathInside(app.writablePath(), "the writable folder", path, full, failure);
}

bool file(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    std::string full;
    if (!writablePathOf(app, command.args[1], full, failure)) return false;
    // A folder passes as well as a file, since only existence is asked.
    if (std::filesystem::exists(full)) return true;
    failure = "no " + command.args[1] + " in the writable folder";
    return false;
}

bool noFile(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    std::string full;
    // A refused path fails this check too, although it asks for absence; otherwise a mistyped path
    // outside the folder would count as a pass.
    if (!writablePathOf(app, command.args[1], full, failure)) return false;
    if (!std::filesystem::exists(full)) return true;
    failure = command.args[1] + " is in the writable folder";
    return false;
}

bool event(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // The log remembers events from the whole run, so this passes however long ago the event came.
    if (app.log().hasEvent(command.args[1])) return true;
    failure = "no custom event \"" + command.args[1] + "\" was dispatched";
    return false;
}

bool noEvent(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // Looks at the whole run as well: once the event has been dispatched, this fails for the rest
    // of the scenario.
    if (!app.log().hasEvent(command.args[1])) return true;
    failure = "the custom event \"" + command.args[1] + "\" was dispatched";
    return false;
}

// Calls of CLASS.METHOD so far; false with the failure for a name that is not CLASS.METHOD.
bool callCount(const std::string& method, size_t& count, std::string& failure) {
    // The last dot splits the name, so "cpp/BluetoothUtils.connect" gives the class
    // "cpp/BluetoothUtils" and the method "connect". A dot at the very start or end would leave
    // one half empty and is refused.
    const size_t dot = method.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size()) {
        failure = "\"" + method + "\" is not CLASS.METHOD";
        return false;
    }
    count = android::JavaLayer::getInstance()->registry().countCalls(method.substr(0, dot), method.substr(dot + 1));
    return true;
}

// A call's first argument: a string as it is, a whole number in decimal, others as the call line
// shows them.
std::string firstArgument(const android::JavaCall& call) {
    // A call without arguments reads as the empty string.
    if (call.args.empty()) return "";
    const android::JavaValue& first = call.args.front();
    // Strings and whole numbers are taken bare, so that a scenario can write them without the
    // decoration describe may add.
    if (first.type() == android::JavaValue::Type::String) return first.asString();
    if (first.type() == android::JavaValue::Type::Int) return std::to_string(first.asInt());
    return first.describe();
}

bool call(HostApp&, const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    // Also proves that the name has a usable dot, which the split further down relies on without
    // testing again.
    if (!callCount(command.args[1], count, failure)) return false;
    // Two arguments mean that ARG was left out, and then one call of any kind is enough.
    if (command.args.size() < 3) {
        if (count > 0) return true;
        failure = "Java was not called: " + command.args[1];
        return false;
    }
    const std::string& method = command.args[1];
    const size_t dot = method.rfind('.');
    std::string seen;
    // The calls that are still kept are searched one by one. The count above covers the whole run,
    // but only the newest 4096 calls can be compared by argument, so an early call may be counted
    // and yet not found here.
    for (const android::JavaCall& made :
         android::JavaLayer::getInstance()->registry().callsTo(method.substr(0, dot), method.substr(dot + 1))) {
        const std::string argument = firstArgument(made);
        if (argument == command.args[2]) return true;
        // The arguments that did not match are gathered for the message, which shows at once
        // whether the call was made with another value or not at all.
        seen += (seen.empty() ? "" : ", ") + argument;
    }
    failure = "Java was not called: " + method + " with " + command.args[2] +
              (seen.empty() ? "" : " (first arguments: " + seen + ")");
    return false;
}

bool calls(HostApp&, const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    // A malformed name fails here and is not taken for a method with zero calls.
    if (!callCount(command.args[1], count, failure)) return false;
    if (count == static_cast<size_t>(CommandSupport::whole(command.args[2]))) return true;
    failure = "Java was called " + std::to_string(count) + " times: " + command.args[1] + ", expected " +
              command.args[2];
    return false;
}

bool noCall(HostApp&, const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    if (!callCount(command.args[1], count, failure)) return false;
    // Zero is only believed after the name has been accepted, so a name without a dot cannot pass
    // as "not called".
    if (count == 0) return true;
    failure = "Java was called " + std::to_string(count) + " times: " + command.args[1];
    return false;
}

bool dialog(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // The present time is handed over because the recorder also looks at what the running scene
    // shows now, not only at what it noted before.
    if (app.dialogs().has(command.args[1], app.now())) return true;
    failure = "no dialog shown with \"" + command.args[1] + "\"";
    return false;
}

bool noDialog(HostApp& app, const ScenarioCommand&, std::string& failure) {
    for (const auto& shown : app.dialogs().dialogs(app.now())) {
        // The recorder also lists dialogs that have been closed; only one still open breaks this
        // check, and the first such one is named.
        if (shown.open) {
            failure = "a dialog is open: " + DialogRecorder::describe(shown);
            return false;
        }
    }
    return true;
}

// With VALUE: an event of that name with that value (its number, or its property text).
bool analytics(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // The name is args[1], so a third entry means a VALUE was given.
    const bool valued = command.args.size() > 2;
    std::string seen;
    for (const auto& recorded : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
        if (recorded.name != command.args[1]) continue;
        // Without a VALUE the first event of that name settles it.
        if (!valued) return true;
        // An event reads as its property text if it has one and as its number otherwise: value 4
        // with no property reads "4", and with a property the number is not looked at.
        const std::string value = recorded.property.empty() ? std::to_string(recorded.value) : recorded.property;
        if (value == command.args[2]) return true;
        seen += (seen.empty() ? "" : ", ") + value;
    }
    failure = "no analytics event \"" + command.args[1] + "\"" + (valued ? " with value " + command.args[2] : "") +
              (seen.empty() ? "" : " (values recorded: " + seen + ")");
    return false;
}

bool sound(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // A part of the file name is enough for a match, so a short text may fit more than one sound.
    if (app.log().hasSound(command.args[1])) return true;
    failure = "no sound played with \"" + command.args[1] + "\"";
    return false;
}

// Requests the local server got on that route; false when no server runs.
bool serverRequests(HostApp& app, const std::string& route, size_t& count, std::string& failure) {
    // A missing server is a failure for both checks built on this. Without it, "expect no-request"
    // would pass simply because nothing was there to receive a request.
    if (!app.server()) {
        failure = "the local server is not running";
        return false;
    }
    count = 0;
    for (const auto& request : app.server()->requests()) {
        // The route must match in full; a request to a longer path under it is not counted.
        if (request.route == route) ++count;
    }
    return true;
}

bool request(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    // False here means that no server runs, and the failure text already says so.
    if (!serverRequests(app, command.args[1], count, failure)) return false;
    if (count > 0) return true;
    failure = "the local server got no request " + command.args[1];
    return false;
}

bool noRequest(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    if (!serverRequests(app, command.args[1], count, failure)) return false;
    // Reached only with a running server, so a count of 0 means it really received nothing on that
    // route.
    if (count == 0) return true;
    failure = "the local server got " + std::to_string(count) + " requests " + command.args[1];
    return false;
}

// Shared by the checks that read what the robot received, so that they report an unplugged robot
// as such and not as a message that never came.
bool robotPlugged(HostApp& app, std::string& failure) {
    if (app.robot()) return true;
    failure = "the simulated robot is not plugged in";
    return false;
}

bool frame(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!robotPlugged(app, failure)) return false;
    std::vector<uint8_t> bytes;
    // The hex text becomes the bytes to look for: "50 02 0a" gives the three bytes 0x50, 0x02 and
    // 0x0a.
    ScenarioParser::parseHex(command.args[1], bytes);
    // The write has to consist of exactly these bytes; a longer one that merely contains them is
    // no match.
    if (app.robotReceived(bytes)) return true;
    failure = "the robot received no frame " + sim::SimFrameDump::hex(bytes) + " (" +
              std::to_string(app.robotFramesTotal()) + " frames received)";
    return false;
}

bool speed(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!robotPlugged(app, failure)) return false;
    const int channel = CommandSupport::whole(command.args[1]);
    // Signed, as the robot decodes it: a message with code 150 is expected as 50, one with code 50
    // as -50.
    const int value = CommandSupport::whole(command.args[2]);
    std::string seen;
    // Any matching message of those recorded is enough, so an old one passes even when the channel
    // has since been given another speed. The last-speed check looks at the newest alone.
    for (const auto& [seenChannel, seenValue] : app.robotSpeeds()) {
        if (seenChannel == channel && seenValue == value) return true;
        seen += (seen.empty() ? "" : ", ") + std::to_string(seenChannel) + "/" + std::to_string(seenValue);
    }
    failure = "the robot received no speed message channel " + command.args[1] + " value " + command.args[2] +
              " (received channel/value: " + (seen.empty() ? "none" : seen) + ")";
    return false;
}

bool link(HostApp&, const ScenarioCommand& command, std::string& failure) {
    BlueService* service = BlueService::getInstance();
    // The stronger state is tested first: a connected service is "ready" even though its link is
    // up too, and "up" remains for a link that is not ready yet.
    const std::string state = service->getIsConnected() ? "ready" : service->getLinkUp() ? "up" : "down";
    const std::string& wanted = command.args[1];
    // A ready link is up as well.
    if (state == wanted || (wanted == "up" && state == "ready")) return true;
    failure = "the link is " + state + ", expected " + wanted;
    return false;
}

bool modules(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // The manager's id serves as the number of listed modules, as it does in the notes of the app
    // commands.
    const int listed = CommonManager::getInstance()->getId();
    if (listed == CommandSupport::whole(command.args[1])) return true;
    failure = "the app lists " + std::to_string(listed) + " modules, expected " + command.args[1];
    return false;
}

std::string versionText(const VersionCode& v) {
    return std::to_string(v.part1) + "." + std::to_string(v.part2) + "." + std::to_string(v.part3) + "." +
           std::to_string(v.part4);
}

bool module(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const DeviceInfo info = CommonManager::getInstance()->getDeviceInfo(CommandSupport::whole(command.args[1]));
    // An id of -1 in the record means that no module was found under the number asked for.
    if (info.id == -1) {
        failure = "the app lists no module " + command.args[1];
        return false;
    }
    const std::string colour = std::to_string(info.colorId);
    const std::string version = versionText(info.version);
    // Three entries are the check's word, the id and the colour; a fourth is the version, which is
    // ignored when it is absent.
    const bool versionAsked = command.args.size() > 3;
    // Both values are compared as text, and the version must agree in all four parts when it is
    // given.
    if (colour == command.args[2] && (!versionAsked || version == command.args[3])) return true;
    failure = "module " + command.args[1] + " has colour " + colour + " and version " + version + ", expected " +
              command.args[2] + (versionAsked ? " and " + command.args[3] : "");
    return false;
}

bool keepAlive(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const bool on = BlueDataManager::getInstance()->getCheckBle();
    // The kind of the parameter allows only "on" or "off", so whatever is not "on" stands for off.
    if (on == (command.args[1] == "on")) return true;
    failure = std::string("the keep-alive is ") + (on ? "on" : "off");
    return false;
}

// The code a speed message carries, from the signed value the robot decoded (code above 100 is
// forward: value + 100; else -value).
int codeOf(int value) { return value > 0 ? value + 100 : -value; }

bool speedCode(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!robotPlugged(app, failure)) return false;
    const int channel = CommandSupport::whole(command.args[1]);
    const int code = CommandSupport::whole(command.args[2]);
    std::string seen;
    for (const auto& [seenChannel, seenValue] : app.robotSpeeds()) {
        // The robot's record keeps signed values, so each is turned back into its code before
        // comparing: 50 becomes 150, -60 becomes 60 and 0 stays 0. "expect speed-code 2 60" is
        // therefore met by a recorded -60 on channel 2.
        if (seenChannel == channel && codeOf(seenValue) == code) return true;
        // Only codes of the channel asked about are gathered, which keeps the message free of the
        // other motors.
        if (seenChannel == channel) seen += (seen.empty() ? "" : ", ") + std::to_string(codeOf(seenValue));
    }
    failure = "the robot received no speed code " + command.args[2] + " on channel " + command.args[1] +
              " (codes received there: " + (seen.empty() ? "none" : seen) + ")";
    return false;
}

bool lastSpeed(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!robotPlugged(app, failure)) return false;
    // Null when the channel has received no speed message yet. That fails the check even for code
    // 0, as silence is not the same as a stop.
    const sim::SimSpeed* latest = app.robot()->controller().latestSpeed(CommandSupport::whole(command.args[1]));
    // This record holds the code as carried, so no conversion is needed here, unlike in the check
    // above.
    if (latest && latest->code == CommandSupport::whole(command.args[2])) return true;
    failure = "the newest speed code on channel " + command.args[1] + " is " +
              (latest ? std::to_string(latest->code) : std::string("none")) + ", not " + command.args[2];
    return false;
}

bool queueAtMost(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const size_t queued = BlueDataManager::getInstance()->getQueueSize();
    // An upper bound and not an exact number, because the queue empties as frames run; with 3
    // given, 0 to 3 messages pass.
    if (queued <= static_cast<size_t>(CommandSupport::whole(command.args[1]))) return true;
    failure = "the send queue holds " + std::to_string(queued) + " messages";
    return false;
}

bool program(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const bool running = ProgramControl::isRunning();
    // Both sides are truth values: "stopped" makes the right side false, which agrees with a
    // program that is not running.
    if (running == (command.args[1] == "running")) return true;
    failure = std::string("the program is ") + (running ? "running" : "stopped");
    return false;
}

bool guide(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const std::string& wanted = command.args[1];
    // Refused before the screen is looked at, so a mistyped word is reported as such and not as a
    // tutorial at the wrong step.
    if (wanted != "none" && !ScenarioParser::isInteger(wanted)) {
        failure = "expect guide: \"" + wanted + "\" is neither a step id nor none";
        return false;
    }
    ProgrammingMainLayer* screen = ProgrammingSupport::screen();
    // Null when the programming screen is not the one showing, as well as when it shows no
    // tutorial; both count as "no tutorial is open".
    ProMethodGuideLayer* overlay = screen ? screen->getMethodGuideLayer() : nullptr;
    if (wanted == "none") {
        if (!overlay) return true;
        // The step is described only if there is one, since a tutorial can be open without a step
        // to ask for.
        failure = "a tutorial is open" +
                  (overlay->hasStep() ? ", at " + ProgrammingWatch::describe(overlay->getCurrentStep()) : std::string());
        return false;
    }
    // The order matters: the current step may be read only after the overlay and its step are
    // known to exist. The ids are compared as text, so the argument needs no conversion.
    if (overlay && overlay->hasStep() && std::to_string(overlay->getCurrentStep().id) == wanted) return true;
    // Works out which of the three conditions above failed, in the same order, so that the message
    // names the real cause.
    if (!overlay) {
        failure = "no tutorial is open";
    } else if (!overlay->hasStep()) {
        failure = "the tutorial has no step";
    } else {
        failure = "the tutorial is at " + ProgrammingWatch::describe(overlay->getCurrentStep());
    }
    return false;
}

// Searches the list the app holds in memory, comparing full names with case; one match is enough,
// so several programs of the same name make no difference.
bool hasArchive(const std::string& name) {
    for (const ArchiveDataBase& record : ArchiveDataManage::getInstance()->getArchiveData()) {
        if (record.ArchiveName == name) return true;
    }
    return false;
}

bool archive(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // The list is read anew on each check, so a program saved or deleted just before is taken into
    // account.
    if (hasArchive(command.args[1])) return true;
    failure = "no saved program is named \"" + command.args[1] + "\"";
    return false;
}

bool noArchive(HostApp&, const ScenarioCommand& command, std::string& failure) {
    if (!hasArchive(command.args[1])) return true;
    failure = "a saved program is named \"" + command.args[1] + "\"";
    return false;
}

bool blocks(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // Counts the entries of the element list, which is what the app itself keeps for the canvas,
    // not the nodes drawn on the screen.
    const size_t listed = ElementOperation::getInstance()->getElementArr().size();
    if (std::to_string(listed) == command.args[1]) return true;
    failure = "the canvas lists " + std::to_string(listed) + " blocks";
    return false;
}

}  // namespace

// The second word of a row becomes args[0] of its function, and the parameters follow in the order
// given here. A question mark in front makes a parameter optional, and the function then has to
// look at the number of arguments, as call, analytics and module do. Alternatives separated by
// bars are the exact words the function compares with. A check and its "no-" partner have separate
// rows and functions.
std::vector<CommandDef> CheckCommands::table() {
    return {
        {"expect scene", {"NAME:W"}, Phase::App, &scene, "SplashScene",
         "the running scene's class is NAME: its C++ class name as the compiler gives it (`typeid`, demangled), "
         "with or without its namespaces (`SplashScene`, `Scene`, `engine::Scene`)"},
        {"expect node", {"PATH:P"}, Phase::App, &node, "@PopMenu/ok", "a visible node is at PATH (as `tap` finds it)"},
        {"expect no-node", {"PATH:P"}, Phase::App, &noNode, "loading", "no visible node is"},
        {"expect text", {"PATH:P", "TEXT:R"}, Phase::App, &text, "title Hello world",
         "the node at PATH (visible or not) shows TEXT: a label's, text widget's or text field's string, a button's title"},
        {"expect store", {"KEY:W", "VALUE:R"}, Phase::App, &store, "language 2",
         "the store has KEY and its value as text is VALUE (a switch reads `true`/`false`)"},
        {"expect no-store", {"KEY:W"}, Phase::App, &noStore, "region", "the store has no KEY"},
        {"expect file", {"PATH:W"}, Phase::App, &file, "course/base/",
         "PATH (a file or folder, relative) exists under the writable folder; a path that is absolute or climbs out "
         "with `..` fails"},
        {"expect no-file", {"PATH:W"}, Phase::App, &noFile, "notice/notice_1.png", "it does not"},
        {"expect event", {"NAME:W"}, Phase::App, &event, "checkNotice", "the custom event NAME was dispatched so far"},
        {"expect no-event", {"NAME:W"}, Phase::App, &noEvent, "deviceConnected", "it was not"},
        {"expect call", {"METHOD:W", "?ARG:R"}, Phase::App, &call, "BluetoothUtils.connect C8:FD:19:4A:00:01",
         "native code called that Java method (CLASS.METHOD); CLASS is the plain class name (`BluetoothUtils`) or "
         "its path in the package (`cpp/BluetoothUtils`). With ARG, a call whose first argument reads ARG (a "
         "string as it is, a whole number in decimal, other values as the `call` line shows them), among the "
         "newest 4096 calls"},
        {"expect calls", {"METHOD:W", "N:C"}, Phase::App, &calls, "BluetoothUtils.connect 1",
         "native code called that Java method exactly N times so far"},
        {"expect no-call", {"METHOD:W"}, Phase::App, &noCall, "cpp/BluetoothUtils.connect", "it did not"},
        {"expect dialog", {"TEXT:R"}, Phase::App, &dialog, "Disconnect it?",
         "a dialog was shown, or is on the running scene now, whose title, text or node name contains TEXT"},
        {"expect no-dialog", {}, Phase::App, &noDialog, "",
         "no dialog is open: no `PopMenu` on the running scene (every one shown was answered, filled anew or "
         "removed)"},
        {"expect analytics", {"NAME:W", "?VALUE:R"}, Phase::App, &analytics, "ble_connect_error 4",
         "an analytics event named NAME was recorded; with VALUE, one carrying that number (or property text)"},
        {"expect sound", {"FILE:W"}, Phase::App, &sound, "none.wav", "a sound whose file contains FILE was played"},
        {"expect request", {"ROUTE:W"}, Phase::App, &request, "NoticeZan_zan_notice",
         "the local server got a request on ROUTE: `<con>_<act>` for the API (`NoticeZan_zan_notice`) or the file "
         "path (`/notice/n1.png`)"},
        {"expect no-request", {"ROUTE:W"}, Phase::App, &noRequest, "/notice/n1.png", "it did not"},
        {"expect frame", {"HEX:X"}, Phase::App, &frame, "50 02 0a",
         "the simulated robot received a write of exactly these bytes (hex as for `inject`)"},
        {"expect speed", {"CHANNEL:I", "VALUE:I"}, Phase::App, &speed, "2 -50",
         "the simulated robot received a speed message for CHANNEL with the signed VALUE (+50 for code 150)"},
        {"expect link", {"STATE:down|up|ready"}, Phase::App, &link, "ready",
         "the app's link to the controller: `down`, `up` (connected; also when ready) or `ready` (both "
         "characteristics too)"},
        {"expect modules", {"N:C"}, Phase::App, &modules, "2", "the app lists N modules"},
        {"expect module", {"ID:C", "COLOUR:C", "?VERSION:V4"}, Phase::App, &module, "1 3 1.0.0.0",
         "the app lists a module of that id with that colour (and that version)"},
        {"expect keepalive", {"STATE:on|off"}, Phase::App, &keepAlive, "on", "the link's keep-alive is on (or off)"},
        {"expect speed-code", {"CHANNEL:C", "CODE:C"}, Phase::App, &speedCode, "2 60",
         "the simulated robot received a speed message for CHANNEL with CODE as carried (the joystick's: 20 the "
         "centre, 21 to 100 up, 121 to 200 down)"},
        {"expect last-speed", {"CHANNEL:C", "CODE:C"}, Phase::App, &lastSpeed, "0 0",
         "the newest speed message the simulated robot received for CHANNEL carries CODE"},
        {"expect queue-at-most", {"N:C"}, Phase::App, &queueAtMost, "3",
         "the app's send queue to the robot holds N messages or fewer now"},
        {"expect program", {"STATE:running|stopped"}, Phase::App, &program, "running",
         "the canvas program runs (or not)"},
        {"expect guide", {"ID:W"}, Phase::App, &guide, "3",
         "the programming screen's course tutorial is open at the step of id ID; with `none`, no tutorial is open"},
        {"expect archive", {"NAME:R"}, Phase::App, &archive, "My program",
         "the saved programs (as the app holds them) include one named NAME"},
        {"expect no-archive", {"NAME:R"}, Phase::App, &noArchive, "Car dance", "none is"},
        {"expect blocks", {"N:C"}, Phase::App, &blocks, "2", "the canvas lists N blocks"},
    };
}

}  // namespace host
