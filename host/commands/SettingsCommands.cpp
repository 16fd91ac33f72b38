/*
 * Opens the settings and user info screens, steers the simulated controller's firmware behaviour,
 * and checks or prints what a firmware update left behind. `table()` holds the commands that act,
 * `checks()` the `expect` commands and `dumps()` the report; each row points at a handler in the
 * unnamed namespace. Two sides are looked at separately: the simulated robot, reached through
 * `HostApp`, and the app's own singletons and running scene. A handler returns true on success, or
 * false with the reason in `failure`. The checks look once at the present state and do not wait
 * for it to change.
 */
#include "host/commands/SettingsCommands.h"

#include <cstdlib>
#include <new>
#include <sstream>

#include "android/standins/SimRadio.h"
#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/scene/Scene.h"
#include "host/HostApp.h"
#include "host/ScenarioCommand.h"
#include "host/ScenarioParser.h"
#include "host/commands/CommandSupport.h"
#include "platform/DataTolstatService.h"
#include "settings/FirmwareUpdate.h"
#include "settings/SettingLayer.h"
#include "settings/UserInfoLayer.h"
#include "sim/SimController.h"
#include "sim/SimFirmware.h"
#include "sim/server/AppServer.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

std::string dotted(const VersionCode& v) {
    return std::to_string(v.part1) + "." + std::to_string(v.part2) + "." + std::to_string(v.part3) + "." +
           std::to_string(v.part4);
}

// The same text form for the simulator's byte arrays. `std::to_string` promotes each byte to int,
// so a 2 prints as the digit and not as a control character.
std::string dotted(const std::array<uint8_t, 4>& v) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
}

// Covers two cases with one message: no robot at all, and a robot whose controller has no firmware
// object. Callers return false on null and may use `app.robot()` freely after a non-null result.
sim::SimFirmware* firmwareOf(HostApp& app, std::string& failure) {
    sim::SimFirmware* firmware = app.robot() ? app.robot()->controller().firmware() : nullptr;
    if (!firmware) failure = "the simulated robot is not plugged in";
    return firmware;
}

// Either pointer may be null, in which case nothing is attached.
void addToRunningScene(engine::Node* node) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (scene && node) scene->addChild(node);
}

// The count event and the key sound come first, as for a real button press, so they happen even
// when the screen then cannot be built.
bool settings(HostApp& app, const ScenarioCommand&, std::string& failure) {
    DataTolstatService::getInstance()->recordCountEvent("set_btn");
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    // Allocation and `init()` are separate steps here. The nothrow form gives null instead of an
    // exception, so one test covers both failures, and deleting a null pointer does nothing.
    auto* screen = new (std::nothrow) SettingLayer();
    if (!screen || !screen->init()) {
        delete screen;
        failure = "app settings: the settings screen cannot be built";
        return false;
    }
    // Called only once `init()` has succeeded: on the failure path the object is deleted by hand,
    // so it must not be in the autorelease pool by then.
    screen->autorelease();
    addToRunningScene(screen);
    app.log().poll();
    return true;
}

// Works as `settings` does, but `create()` bundles allocation and setup and gives null on failure,
// so there is nothing to delete here.
bool userInfo(HostApp& app, const ScenarioCommand&, std::string& failure) {
    DataTolstatService::getInstance()->recordCountEvent("user_btn");
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    UserInfoLayer* screen = UserInfoLayer::create();
    if (!screen) {
        failure = "app userInfo: the user info screen cannot be built";
        return false;
    }
    addToRunningScene(screen);
    app.log().poll();
    return true;
}

// Takes a delay in seconds or the word `stay`. Input such as `-1` or `soon` is refused and leaves
// the earlier setting in place.
bool restart(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimFirmware* firmware = firmwareOf(app, failure);
    if (!firmware) return false;
    const std::string& word = command.args[1];
    if (word == "stay") {
        // -1 stands for "does not come back". It cannot clash with a typed delay, because the
        // numeric branch accepts only 0 or more.
        firmware->setRestartSeconds(-1);
    } else if (ScenarioParser::isNumber(word) && std::strtod(word.c_str(), nullptr) >= 0) {
        firmware->setRestartSeconds(std::strtod(word.c_str(), nullptr));
    } else {
        failure = "robot firmware restart: SECONDS must be a number of 0 or more or \"stay\", not \"" + word + "\"";
        return false;
    }
    app.log().add("note", "robot firmware restart " + word);
    return true;
}

// Any word but `on` switches the check off; the `on|off` pattern in the table is what limits the
// choice.
bool check(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::SimFirmware* firmware = firmwareOf(app, failure);
    if (!firmware) return false;
    firmware->setImageCheck(command.args[1] == "on");
    app.log().add("note", "robot firmware check " + command.args[1]);
    return true;
}

// Compares what the simulated robot runs, not what the app has stored; `firmware` below does the
// latter. TARGET is either the word `controller` or a module id in digits.
bool robotVersion(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!app.robot()) {
        failure = "the simulated robot is not plugged in";
        return false;
    }
    const sim::SimController& controller = app.robot()->controller();
    const std::string& target = command.args[1];
    std::string installed;
    if (target == "controller") {
        installed = dotted(controller.version());
    } else if (ScenarioParser::isCount(target)) {
        // The id is looked up in the controller, and an id it does not have fails with its own
        // message instead of counting as a version mismatch.
        const sim::SimModule* module = controller.moduleById(CommandSupport::whole(target));
        if (!module) {
            failure = "the simulated controller has no module numbered " + target;
            return false;
        }
        installed = dotted(module->version);
    } else {
        failure = "expect robot-version: TARGET is \"controller\" or a module's id, not \"" + target + "\"";
        return false;
    }
    if (installed == command.args[2]) return true;
    failure = "the robot's " + target + " runs " + installed + ", expected " + command.args[2];
    return false;
}

// Reads the version the app keeps. VERSION is parsed first and compared as a `VersionCode`, so the
// server's three-part text can be used as it is.
bool firmware(HostApp&, const ScenarioCommand& command, std::string& failure) {
    CommonManager* common = CommonManager::getInstance();
    const VersionCode wanted = CommonManager::getVersionCodeByStr(command.args[2]);
    VersionCode stored;
    if (command.args[1] == "controller") {
        stored = common->getSysVersion();
    } else {
        // Where a module update stores its version: under the first listed module.
        const std::vector<DeviceInfo> devices = common->getDeviceList();
        // `front()` on an empty vector is undefined, so an empty device list has to fail before
        // the line that reads the first module.
        if (devices.empty()) {
            failure = "the app lists no module";
            return false;
        }
        stored = devices.front().version;
    }
    if (stored == wanted) return true;
    failure = "the app has " + command.args[1] + " firmware " + dotted(stored) + ", expected " + dotted(wanted);
    return false;
}

// The screen is found by its node name under the running scene. No scene, no such child and a
// child of another type all end as a null `screen` and the same message.
bool progress(HostApp&, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    auto* screen = scene ? dynamic_cast<FirmwareUpdate*>(scene->getChildByName(FirmwareUpdate::kName)) : nullptr;
    if (!screen) {
        failure = "no firmware update is shown";
        return false;
    }
    if (screen->getPercent() == CommandSupport::whole(command.args[1])) return true;
    failure = "the firmware update shows " + std::to_string(screen->getPercent()) + "%, expected " + command.args[1] + "%";
    return false;
}

// Only the newest request on ROUTE counts. If two `Support_getData` requests carried type 1 and
// then type 2, expecting 2 passes and expecting 1 fails, although an older request had it.
bool form(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!app.server()) {
        failure = "the local server is not running";
        return false;
    }
    const std::string& route = command.args[1];
    const std::string& field = command.args[2];
    // Held in a local vector, so the reverse iterators stay valid whatever the server records
    // meanwhile.
    const std::vector<sim::RecordedRequest> requests = app.server()->requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->route != route) continue;
        // Presence is worked out by scanning the names, so that an absent field is reported as
        // absent and not as an empty value.
        bool present = false;
        for (const auto& f : it->form) present = present || f.first == field;
        if (!present) {
            failure = "the newest request " + route + " has no field " + field;
            return false;
        }
        // When `decodeField` yields nothing, `value_or` falls back to this raw text, so a field
        // that does not decode is compared as it was sent.
        const std::string raw = it->field(field);
        // Encoded fields are compared decoded.
        const std::string value = app.server()->decodeField(raw).value_or(raw);
        if (value == command.args[3]) return true;
        failure = "the newest request " + route + " has " + field + " \"" + value + "\", expected \"" + command.args[3] + "\"";
        return false;
    }
    failure = "the local server got no request " + route;
    return false;
}

// The report is collected in a string stream and written to the output in one go: first the
// firmware's own summary, then one line per exchange.
bool dumpFirmware(HostApp& app, const ScenarioCommand&, std::string& failure) {
    sim::SimFirmware* firmware = firmwareOf(app, failure);
    if (!firmware) return false;
    std::ostringstream out;
    out << firmware->dump(app.robot()->controller());
    for (const sim::SimFirmware::Exchange& e : firmware->exchanges()) {
        char time[32];
        // Right-aligned to ten characters with three decimals, so the columns line up: 12.5
        // becomes four spaces and `12.500`.
        std::snprintf(time, sizeof time, "%10.3f", e.time);
        out << time << "  " << sim::SimFirmware::targetName(e.target) << " " << sim::SimFirmware::stepName(e.step);
        if (!e.detail.empty()) out << ": " << e.detail;
        // A status of 0 or more was answered and is printed, and -2 is printed as no answer; other
        // negative values add nothing to the line.
        if (e.status >= 0) out << ", status " << e.status;
        if (e.status == -2) out << ", no answer";
        out << "\n";
    }
    app.out() << out.str();
    return true;
}

}  // namespace

// The two screen commands belong to the App phase and the two firmware switches to Setup.
std::vector<CommandDef> SettingsCommands::table() {
    return {
        {"app settings", {}, Phase::App, &settings, "",
         "the home scene's settings button: the count event `set_btn`, the key sound and the settings screen "
         "(`SettingLayer`) on the running scene, which sends the version check"},
        {"app userInfo", {}, Phase::App, &userInfo, "",
         "the home scene's user button: the count event `user_btn`, the key sound and the user info screen "
         "(`UserInfoLayer`: the user's name and avatar, `logout` to the login scene, `logout2` the account "
         "removal on this phone) on the running scene"},
        {"robot firmware restart", {"SECONDS:W"}, Phase::Setup, &restart, "stay",
         "after a reset frame the controller drops the link 0.3 s later and is found again SECONDS later (default "
         "1); `stay` keeps it away"},
        {"robot firmware check", {"SWITCH:on|off"}, Phase::Setup, &check, "off",
         "whether the controller and the module check an image's CRC-32 trailer before they accept its finish "
         "frame (default on)"},
    };
}

std::vector<CommandDef> SettingsCommands::checks() {
    return {
        {"expect robot-version", {"TARGET:W", "VERSION:V4"}, Phase::App, &robotVersion, "controller 0.2.1.0",
         "the simulated controller (TARGET `controller`) or its module numbered TARGET runs VERSION, as its version "
         "reply tells it"},
        {"expect firmware", {"TARGET:controller|module", "VERSION:W"}, Phase::App, &firmware, "controller 2.1.0",
         "the version the app keeps for the controller, or for the first listed module, is the server's text "
         "VERSION (`A.B.C`, read as 0.A.B.C)"},
        {"expect progress", {"PERCENT:C"}, Phase::App, &progress, "100",
         "the firmware update screen shows PERCENT %"},
        {"expect form", {"ROUTE:W", "FIELD:W", "VALUE:R"}, Phase::App, &form, "Support_getData type 2",
         "the newest request the local server got on ROUTE has the form field FIELD with VALUE (an encoded field "
         "decoded)"},
    };
}

// Kept apart from the checks because it only prints; it fails only if there is no simulated
// firmware to describe.
std::vector<CommandDef> SettingsCommands::dumps() {
    return {
        {"dump firmware", {}, Phase::App, &dumpFirmware, "",
         "the simulated controller's side of the firmware update: each target's installed version and where its "
         "exchange stands, the restart time and the image check, then every exchange (controller clock, target, "
         "step, what it was, the status answered)"},
    };
}

}  // namespace host
