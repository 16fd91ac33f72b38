/*
 * Turns the `radio` scenario commands into changes to the simulated radio's range, which holds the
 * controllers and foreign devices a scan can find. Each handler fetches the radio through radioOf,
 * makes one change and notes the command in the log; a failed one returns false with the reason in
 * `failure` and writes no note. The table ties command names and parameter forms to these
 * handlers, all in the Setup phase.
 */
#include "host/commands/RadioCommands.h"

#include <cstdlib>
#include <sstream>

#include "android/standins/SimRadio.h"
#include "host/HostApp.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

constexpr int kControllerRssi = -50;
constexpr int kDeviceRssi = -60;

// Returns null exactly when it has set `failure`, so the handlers test the pointer and pass the
// text on untouched.
android::SimRadio* radioOf(HostApp& app, std::string& failure) {
    if (!app.robot()) failure = "radio: the simulated robot is not plugged in";
    return app.robot();
}

// A peer's name, address, strength (dBm) and delay after a scan starts, with their defaults.
struct PeerWords {
    std::string name;
    std::string address;
    int rssi;
    double after;
};

// The parameters of these two-word commands start at args[1]. The optional ones go by position, so
// a delay can be given only after a strength: `Headset-7 00:1A:7D:DA:71:13 -40` yields -40 and a
// delay of 0, while a fourth value such as 0.5 would become the delay. `rssi` is the caller's
// default, which differs between controllers and foreign devices.
PeerWords peerOf(const ScenarioCommand& command, int rssi) {
    const auto& args = command.args;
    return {args[1], args[2], args.size() > 3 ? CommandSupport::whole(args[3]) : rssi,
            args.size() > 4 ? std::strtod(args[4].c_str(), nullptr) : 0.0};
}

bool controller(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    android::SimRadio* radio = radioOf(app, failure);
    if (!radio) return false;
    const PeerWords peer = peerOf(command, kControllerRssi);
    radio->range().addController(peer.name, peer.address, peer.rssi, peer.after);
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool device(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    android::SimRadio* radio = radioOf(app, failure);
    if (!radio) return false;
    const PeerWords peer = peerOf(command, kDeviceRssi);
    radio->range().addDevice(peer.name, peer.address, peer.rssi, peer.after);
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool select(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    android::SimRadio* radio = radioOf(app, failure);
    if (!radio) return false;
    // An unknown address is refused here, so a mistyped one stops the command instead of leaving
    // later `robot` commands to configure another controller unnoticed.
    if (!radio->select(command.args[1])) {
        failure = "radio select: no controller at " + command.args[1];
        return false;
    }
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool report(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    android::SimRadio* radio = radioOf(app, failure);
    if (!radio) return false;
    radio->range().report(command.args[1]);
    CommandSupport::noteAsWritten(app, command);
    return true;
}

bool clear(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    android::SimRadio* radio = radioOf(app, failure);
    if (!radio) return false;
    radio->range().clear();
    CommandSupport::noteAsWritten(app, command);
    return true;
}

}  // namespace

// Each row gives the name, the parameter forms (a leading `?` marks an optional one), the phase,
// the handler, sample arguments and the help text. A changed parameter order must be matched by
// the indexes the handler reads.
std::vector<CommandDef> RadioCommands::table() {
    return {
        {"radio controller", {"NAME:W", "ADDRESS:W", "?RSSI:I", "?AFTER:T"}, Phase::Setup, &controller,
         "Orrin-RC02 C8:FD:19:4A:00:02 -70 0.5",
         "puts one of our controllers in range (or changes the one at ADDRESS): NAME as it advertises, the "
         "signal strength RSSI in dBm (default -50; below -100 it is out of range) and AFTER, the seconds after "
         "a scan starts before it is heard (default 0). Its modules, version, serial and faults are set by the "
         "`robot` commands once it is selected. The range starts with one controller, `Orrin-RC01` at "
         "`C8:FD:19:4A:00:01`"},
        {"radio device", {"NAME:W", "ADDRESS:W", "?RSSI:I", "?AFTER:T"}, Phase::Setup, &device,
         "Headset-7 00:1A:7D:DA:71:13 -40",
         "puts a foreign device in range, which refuses connections (RSSI default -60, AFTER as above)"},
        {"radio select", {"ADDRESS:W"}, Phase::Setup, &select, "C8:FD:19:4A:00:02",
         "the controller the `robot` commands configure from now on (the first one in range by default)"},
        {"radio report", {"TEXT:R"}, Phase::Setup, &report, "Orrin&&AA:BB",
         "a found-device text the radio hands over as given, on the next frame of a scan (any text: no `&`, "
         "several, empty parts ...)"},
        {"radio clear", {}, Phase::Setup, &clear, "", "nothing is in range any more"},
    };
}

}  // namespace host
