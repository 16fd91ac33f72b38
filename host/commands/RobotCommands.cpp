/*
 * Carries out the `robot` commands on the simulated controller: its link, its module list, its
 * serial and version, and the faults it shows. Each handler first asks controllerOf for the
 * selected controller, so the radio has to be plugged in and a controller be in range before any
 * of them works. The handlers then change that controller directly or let FaultPlan read the fault
 * words into its fault settings. State lives in the controller, not here, so later commands build
 * on what earlier ones left. Connecting and dropping run in the App phase, the rest in Setup.
 */
#include "host/commands/RobotCommands.h"

#include <array>
#include <cstdint>
#include <sstream>

#include "android/standins/SimRadio.h"
#include "host/FaultPlan.h"
#include "host/HostApp.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "sim/SimFirmware.h"
#include "sim/SimFrameDump.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// "1.0.2.3" into its bytes; the parser has checked the form.
template <size_t N>
std::array<uint8_t, N> dottedBytes(const std::string& text) {
    std::array<uint8_t, N> bytes{};
    std::stringstream pieces(text);
    std::string piece;
    for (size_t i = 0; i < N && std::getline(pieces, piece, '.'); ++i) {
        bytes[i] = static_cast<uint8_t>(CommandSupport::whole(piece));
    }
    return bytes;
}

std::string dottedText(const std::array<uint8_t, 4>& bytes) {
    std::string text;
    for (uint8_t b : bytes) text += (text.empty() ? "" : ".") + std::to_string(b);
    return text;
}

// The selected controller, or null with the failure when no robot is plugged in or none is in range.
sim::SimController* controllerOf(HostApp& app, std::string& failure) {
    // The two failures are kept apart because the remedies differ: one needs the robot plugged in,
    // the other a controller added to the range.
    if (!app.robot()) {
        failure = "robot: the simulated robot is not plugged in";
        return nullptr;
    }
    if (sim::SimController* selected = app.robot()->selected()) return selected;
    failure = "robot: no controller is in range (radio controller adds one)";
    return nullptr;
}

bool connect(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    // The radio may turn the connection down, and the command then fails instead of noting a link
    // that never came up.
    if (!app.robot()->connect(controller->address())) {
        failure = "robot: the controller does not take a connection now";
        return false;
    }
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool drop(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    // The link that exists, whichever controller holds it.
    if (sim::SimController* linked = app.robot()->range().linked()) controller = linked;
    // Without a link anywhere the call goes to the selected controller. The link's holder may
    // differ from the selected one, because `radio select` can change the selection after a
    // connection was made.
    controller->dropLink();
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool module(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    const auto& args = command.args;
    const int type = CommandSupport::whole(args[1]);
    const auto colour = static_cast<uint8_t>(CommandSupport::whole(args[2]));
    const auto colour2 = static_cast<uint8_t>(args.size() > 3 ? CommandSupport::whole(args[3]) : 0);
    const std::array<uint8_t, 4> version = args.size() > 4 ? dottedBytes<4>(args[4]) : std::array<uint8_t, 4>{1, 0, 0, 0};
    // Distinct units give distinct identities, which the app tells modules apart by.
    const auto unit = static_cast<uint32_t>(controller->modules().size() + 1);
    // The unit is the length of the list plus one, so it matches the number `robot module-fault`
    // expects. That holds because the commands here append modules or clear the whole list;
    // removing a single one would let a later module repeat a unit still in use.
    const sim::SimModule made = sim::SimModule::ofType(type, unit, colour, colour2, version);
    controller->addModule(made);
    // The note is built from the finished module rather than from the command's words, as the
    // identity and the defaults filled in do not appear in those words.
    app.log().add("note", "robot module " + std::to_string(unit) + ": type " + std::to_string(made.typeCode()) +
                              " identity " + sim::SimFrameDump::hex(made.identity.data(), made.identity.size()) +
                              " colour " + std::to_string(colour) + "/" + std::to_string(colour2) + " version " +
                              dottedText(made.version));
    return true;
}

bool modulesClear(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    // An empty list also restarts the numbering, so the next module added is unit 1 again.
    controller->setModules({});
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool serial(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    // The template argument has to agree with the parameter form in the table, V7 here and V4 for
    // the version.
    controller->setSerial(dottedBytes<7>(command.args[1]));
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool version(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    controller->setVersion(dottedBytes<4>(command.args[1]));
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool fault(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    // Drops args[0], which is not part of the fault, so that FaultPlan sees just the fault's own
    // words: `duplicate 2 0.5` arrives as three words.
    const std::vector<std::string> words(command.args.begin() + 1, command.args.end());
    if (!FaultPlan::robot(words, controller, failure)) {
        // FaultPlan reports the bare reason, and the command's name is put in front here.
        failure = "robot fault: " + failure;
        return false;
    }
    CommandSupport::noteAsWritten(app, command);
    return true;
}

// Sets a fault for one kind of request. The request name decides where it is stored: firmware
// update steps keep theirs in the firmware object, all other requests in the controller's
// onRequest table. In `fw-data refuse 1`, the first word picks the step and `refuse 1` goes on to
// FaultPlan.
bool faultOn(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    const std::vector<std::string> words(command.args.begin() + 2, command.args.end());
    // Check is just a starting value; `step` is used only after firmwareStepOf has recognised the
    // name.
    sim::SimFirmware::Step step = sim::SimFirmware::Step::Check;
    bool set = false;
    if (FaultPlan::firmwareStepOf(command.args[1], step)) {
        sim::SimFirmware* firmware = controller->firmware();
        // A controller without the firmware update has no object to hold such a fault, so this is
        // tested before the fault's address is taken.
        if (!firmware) {
            failure = "robot fault on: the controller does not speak the firmware update";
            return false;
        }
        set = FaultPlan::firmware(step, words, &firmware->fault(step), failure);
    } else {
        // The fault is written in place through the pointer, into the entry that requestOf picks
        // for this name.
        set = FaultPlan::request(words, &controller->faults().onRequest[FaultPlan::requestOf(command.args[1])], failure);
    }
    if (!set) {
        failure = "robot fault on: " + failure;
        return false;
    }
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool faultLink(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    const std::vector<std::string> words(command.args.begin() + 1, command.args.end());
    // Link faults go into the same faults object that holds the onRequest table, but not into an
    // entry of that table.
    if (!FaultPlan::link(words, &controller->faults(), failure)) {
        failure = "robot fault link: " + failure;
        return false;
    }
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool moduleFault(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimController* controller = controllerOf(app, failure);
    if (!controller) return false;
    const int number = CommandSupport::whole(command.args[1]);
    std::vector<sim::SimModule>& modules = controller->modules();
    // Numbers start at 1, so 0 is refused along with anything past the end. With two modules, 2
    // selects index 1 and 3 fails; on an empty list every number does.
    if (number < 1 || number > static_cast<int>(modules.size())) {
        failure = "robot module-fault: the controller has no module " + command.args[1] + " (it has " +
                  std::to_string(modules.size()) + ")";
        return false;
    }
    // A reference, so the flags change the controller's own module and not a copy.
    sim::SimModule& module = modules[static_cast<size_t>(number - 1)];
    const std::string& kind = command.args[2];
    // Both flags are written each time, which makes the two faults exclude each other: `sticky`
    // after `deaf-id` clears the latter, and `none` matches neither and clears both.
    module.deafId = kind == "deaf-id";
    module.sticky = kind == "sticky";
    CommandSupport::noteAsWritten(app, command);
    return true;
}

}  // namespace

// The choices written into a parameter form, such as `deaf-id|sticky|none`, are the words the
// handlers compare against or hand to FaultPlan, so a new choice needs a matching change there.
std::vector<CommandDef> RobotCommands::table() {
    return {
        {"robot connect", {}, Phase::App, &connect, "",
         "the selected controller's link comes up, as when the phone connects to it"},
        {"robot drop", {}, Phase::App, &drop, "", "the link drops (out of range)"},
        {"robot module", {"TYPE:M", "COLOUR:B", "?COLOUR2:B", "?VERSION:V4"}, Phase::Setup, &module,
         "21030 5 2 1.2.0.4",
         "adds a module: TYPE its type code (17091 the motor; 0 to 255999), COLOUR and COLOUR2 (default 0) bytes, "
         "VERSION `A.B.C.D` (default `1.0.0.0`). Its identity holds the type code and its place in the list (1, 2, "
         "...), so modules of one type differ; the note shows it"},
        {"robot modules", {"ACTION:clear"}, Phase::Setup, &modulesClear, "clear", "the controller has no modules"},
        {"robot serial", {"SERIAL:V7"}, Phase::Setup, &serial, "20.12.3.5.0.9.7",
         "the controller's serial number, seven bytes as its serial reply carries them (default "
         "`20.12.3.5.0.9.7`)"},
        {"robot version", {"VERSION:V4"}, Phase::Setup, &version, "0.2.0.0",
         "the controller's firmware version (default `0.2.0.0`)"},
        {"robot fault", {"FAULT:RF"}, Phase::Setup, &fault, "duplicate 2 0.5",
         "the controller misbehaves, see the faults below"},
        {"robot fault on",
         {"REQUEST:reset|query|setid|colour|version|module-version|end|serial|keepalive|fw-check|fw-begin|fw-data|"
          "fw-finish|fw-run|fw-reset",
          "FAULT:QF"},
         Phase::Setup, &faultOn, "fw-data refuse 1",
         "the replies to one kind of request misbehave (besides the faults on every reply): REQUEST the module "
         "reset, the module query, setid (numbering), colour (a module's colour), version (the controller's), "
         "module-version, end (of set-up), serial, keepalive, or a step of the firmware update (its check, begin, "
         "data, finish and run frames and its reset, to the controller or to module 1); FAULT as for `robot "
         "fault` (`silent`, `drop N`, `delay SECONDS`, `duplicate N [GAP]`, `truncate N BYTES`, `corrupt N`), "
         "`inject HEX` (an unsolicited frame right after each reply), `answer HEX` (HEX in place of each reply, "
         "also where there would be none), `drop-link` (the link drops when the next such request arrives, "
         "before it is carried out) or `none`. The firmware steps also take `refuse N` (the next N answers "
         "status 1: fw-data and fw-finish) and, for fw-data, `from K` (its faults touch only the blocks from "
         "index K on); fw-reset, which has no answer, takes only `silent` (the reset ignored), `drop-link` and "
         "`none`"},
        {"robot fault link", {"FAULT:LF"}, Phase::Setup, &faultLink, "delay 0.5",
         "the next connections misbehave: `silent` (accepted, then nothing), `delay SECONDS` (that much more "
         "between the link events), `early-ready` (discovery done before read and write ready), `no-ready` "
         "(discovery done never comes), `fail-discovery`, `drop` (the link drops between read and write ready), "
         "`none`"},
        {"robot module-fault", {"N:C", "FAULT:deaf-id|sticky|none"}, Phase::Setup, &moduleFault, "2 sticky",
         "module N (1, 2, ... as added) misbehaves: `deaf-id` never takes the id it is given (no answer, it stays "
         "unnumbered and keeps answering queries), `sticky` answers queries also once numbered (when no "
         "unnumbered module does), `none`"},
    };
}

}  // namespace host
