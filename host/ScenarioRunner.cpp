#include "host/ScenarioRunner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueDataManager.h"
#include "core/CommonManager.h"
#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/scene/Scene.h"
#include "host/FaultSpec.h"
#include "host/HostApp.h"
#include "host/HostSettings.h"
#include "host/NodeQuery.h"
#include "host/ScenarioParser.h"
#include "programming/workspace/ProgramControl.h"
#include "sim/SimFrameDump.h"
#include "sim/server/AppServer.h"

namespace host {

namespace {

float number(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

std::string pointText(const engine::Vec2& p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// "1.0.2.3" into its bytes; the parser has checked the form.
template <size_t N>
std::array<uint8_t, N> dottedBytes(const std::string& text) {
    std::array<uint8_t, N> bytes{};
    std::stringstream pieces(text);
    std::string piece;
    for (size_t i = 0; i < N && std::getline(pieces, piece, '.'); ++i) {
        bytes[i] = static_cast<uint8_t>(std::atoi(piece.c_str()));
    }
    return bytes;
}

std::string dottedText(const std::array<uint8_t, 4>& bytes) {
    std::string text;
    for (uint8_t b : bytes) text += (text.empty() ? "" : ".") + std::to_string(b);
    return text;
}

std::string timeText(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "[%9.3f] ", time);
    return text;
}

}  // namespace

ScenarioRunner::ScenarioRunner(HostApp& app) : app_(app) {}

const std::map<std::string, ScenarioRunner::Handler>& ScenarioRunner::handlers() {
    static const std::map<std::string, Handler> table = {
        {"wait", &ScenarioRunner::doWait},
        {"frames", &ScenarioRunner::doFrames},
        {"tap", &ScenarioRunner::doTap},
        {"touch", &ScenarioRunner::doTouch},
        {"back", &ScenarioRunner::doBack},
        {"tilt", &ScenarioRunner::doTilt},
        {"set", &ScenarioRunner::doSet},
        {"store", &ScenarioRunner::doStore},
        {"launch", &ScenarioRunner::doLaunch},
        {"background", &ScenarioRunner::doBackground},
        {"foreground", &ScenarioRunner::doForeground},
        {"answer", &ScenarioRunner::doAnswer},
        {"app", &ScenarioRunner::doApp},
        {"robot", &ScenarioRunner::doRobot},
        {"program", &ScenarioRunner::doProgram},
        {"server", &ScenarioRunner::doServer},
        {"echo", &ScenarioRunner::doEcho},
        {"shot", &ScenarioRunner::doShot},
        {"expect", &ScenarioRunner::doExpect},
        {"dump", &ScenarioRunner::doDump},
    };
    return table;
}

const std::map<std::string, ScenarioRunner::Handler>& ScenarioRunner::expectations() {
    static const std::map<std::string, Handler> table = {
        {"scene", &ScenarioRunner::expectScene},
        {"node", &ScenarioRunner::expectNode},
        {"no-node", &ScenarioRunner::expectNoNode},
        {"text", &ScenarioRunner::expectText},
        {"store", &ScenarioRunner::expectStore},
        {"no-store", &ScenarioRunner::expectNoStore},
        {"file", &ScenarioRunner::expectFile},
        {"no-file", &ScenarioRunner::expectNoFile},
        {"event", &ScenarioRunner::expectEvent},
        {"no-event", &ScenarioRunner::expectNoEvent},
        {"call", &ScenarioRunner::expectCall},
        {"no-call", &ScenarioRunner::expectNoCall},
        {"dialog", &ScenarioRunner::expectDialog},
        {"no-dialog", &ScenarioRunner::expectNoDialog},
        {"analytics", &ScenarioRunner::expectAnalytics},
        {"sound", &ScenarioRunner::expectSound},
        {"request", &ScenarioRunner::expectRequest},
        {"no-request", &ScenarioRunner::expectNoRequest},
        {"frame", &ScenarioRunner::expectFrame},
        {"speed", &ScenarioRunner::expectSpeed},
        {"program", &ScenarioRunner::expectProgram},
    };
    return table;
}

const std::map<std::string, ScenarioRunner::Handler>& ScenarioRunner::dumps() {
    static const std::map<std::string, Handler> table = {
        {"tree", &ScenarioRunner::dumpTree},     {"store", &ScenarioRunner::dumpStore},
        {"events", &ScenarioRunner::dumpEvents}, {"calls", &ScenarioRunner::dumpCalls},
        {"dialogs", &ScenarioRunner::dumpDialogs}, {"frames", &ScenarioRunner::dumpFrames},
        {"requests", &ScenarioRunner::dumpRequests},
    };
    return table;
}

bool ScenarioRunner::runsBeforeLaunch(const ScenarioCommand& command) {
    const std::string& name = command.name;
    if (name == "robot") return command.args[0] != "connect" && command.args[0] != "drop";
    return name == "set" || name == "store" || name == "echo" || name == "server";
}

bool ScenarioRunner::ensureLaunched() {
    if (autoLaunch_ && !app_.isLaunched()) return app_.launch();
    return true;
}

int ScenarioRunner::run(const std::vector<ScenarioCommand>& commands) {
    autoLaunch_ = launchesByItself_ && std::none_of(commands.begin(), commands.end(),
                                                    [](const ScenarioCommand& c) { return c.name == "launch"; });
    for (const ScenarioCommand& command : commands) {
        if (!runsBeforeLaunch(command)) ensureLaunched();
        auto it = handlers().find(command.name);
        std::string failure;
        if (it == handlers().end()) {
            failure = "unknown command \"" + command.name + "\"";
        } else if ((this->*(it->second))(command, failure)) {
            // What the command made the app write to the robot carries its time.
            app_.pollRobot();
            continue;
        }
        app_.out() << "FAIL line " << command.line << ": " << failure << "\n";
        app_.out().flush();
        return kFailed;
    }
    ensureLaunched();
    app_.log().add("host", "scenario finished");
    return kPassed;
}

int ScenarioRunner::runText(const std::string& text) {
    ScenarioParser::Result parsed = ScenarioParser::parse(text);
    if (!parsed.ok()) {
        for (const auto& error : parsed.errors) {
            app_.out() << "ERROR line " << error.line << ": " << error.message << "\n";
        }
        app_.out().flush();
        return kBadScenario;
    }
    return run(parsed.commands);
}

int ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        app_.out() << "ERROR: cannot read the scenario " << path << "\n";
        return kBadScenario;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str());
}

// ---------------------------------------------------------------- commands

bool ScenarioRunner::doWait(const ScenarioCommand& command, std::string&) {
    app_.advance(std::strtod(command.args[0].c_str(), nullptr));
    return true;
}

bool ScenarioRunner::doFrames(const ScenarioCommand& command, std::string&) {
    app_.stepFrames(std::strtoull(command.args[0].c_str(), nullptr, 10));
    return true;
}

bool ScenarioRunner::doTap(const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        failure = "tap: no render view (the app has not launched)";
        return false;
    }
    engine::Node* node = NodeQuery::findVisible(runningScene(), command.args[0]);
    if (!node) {
        failure = "tap: no visible node named \"" + command.args[0] + "\"";
        return false;
    }
    const engine::Vec2 centre = NodeQuery::worldCenter(node);
    app_.log().add("note", "tap " + command.args[0] + " at " + pointText(centre));
    view->touchesBegan({0}, {centre});
    view->touchesEnded({0}, {centre});
    app_.log().poll();
    return true;
}

bool ScenarioRunner::doTouch(const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        failure = "touch: no render view (the app has not launched)";
        return false;
    }
    const engine::Vec2 point(number(command.args[1]), number(command.args[2]));
    const int id = command.args.size() > 3 ? std::atoi(command.args[3].c_str()) : 0;
    const std::string& phase = command.args[0];
    if (phase == "down") {
        view->touchesBegan({id}, {point});
    } else if (phase == "move") {
        view->touchesMoved({id}, {point});
    } else {
        view->touchesEnded({id}, {point});
    }
    app_.log().poll();
    return true;
}

bool ScenarioRunner::doBack(const ScenarioCommand&, std::string&) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::EventKeyboard pressed(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&pressed);
    engine::EventKeyboard released(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&released);
    app_.log().poll();
    return true;
}

bool ScenarioRunner::doTilt(const ScenarioCommand& command, std::string&) {
    engine::Acceleration reading;
    reading.x = number(command.args[0]);
    reading.y = number(command.args[1]);
    reading.z = number(command.args[2]);
    reading.timestamp = app_.now();
    if (!engine::Device::getInstance()->injectAcceleration(reading)) {
        app_.log().add("note", "tilt dropped: the accelerometer is off");
    }
    app_.log().poll();
    return true;
}

bool ScenarioRunner::doSet(const ScenarioCommand& command, std::string& failure) {
    return HostSettings::apply(command.args[0], command.args[1], app_.robot(), failure);
}

bool ScenarioRunner::doStore(const ScenarioCommand& command, std::string&) {
    // Kept as text; the store converts when the app reads a number or a switch.
    engine::UserDefault::getInstance()->setStringForKey(command.args[0], command.args[1]);
    return true;
}

bool ScenarioRunner::doLaunch(const ScenarioCommand&, std::string& failure) {
    if (app_.launch()) return true;
    failure = "launch: the launch callback failed";
    return false;
}

bool ScenarioRunner::doBackground(const ScenarioCommand&, std::string&) {
    app_.enterBackground();
    return true;
}

bool ScenarioRunner::doForeground(const ScenarioCommand&, std::string&) {
    app_.enterForeground();
    return true;
}

bool ScenarioRunner::doAnswer(const ScenarioCommand& command, std::string& failure) {
    const bool ok = command.args[0] == "ok";
    DialogRecorder& recorder = app_.dialogs();
    DialogRecorder::Dialog dialog;
    if (!recorder.newestVisible(dialog, app_.now())) {
        failure = "answer: no open dialog to answer";
        return false;
    }
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        failure = "answer: no render view (the app has not launched)";
        return false;
    }
    // As the user would: a tap on the dialog's own button.
    engine::Node* button = NodeQuery::findVisible(dialog.menu.get(), ok ? "ok" : "cancel");
    if (!button) {
        failure = "answer: the open dialog \"" + dialog.name + "\" has no " + (ok ? "OK" : "Cancel");
        return false;
    }
    const engine::Vec2 centre = NodeQuery::worldCenter(button);
    app_.log().add("note", std::string("answered ") + (ok ? "OK" : "Cancel") + " to " + dialog.name + " (tap " +
                               button->getName() + " at " + pointText(centre) + ")");
    const size_t shownBefore = recorder.dialogs(app_.now()).size();
    const engine::WeakPtr<PopMenu> menu = dialog.menu;
    view->touchesBegan({0}, {centre});
    view->touchesEnded({0}, {centre});
    app_.log().poll();
    // A button that was reached closes its dialog, or its callback filled the dialog anew.
    const std::vector<DialogRecorder::Dialog> after = recorder.dialogs(app_.now());
    bool reached = !NodeQuery::isUnder(menu.get(), runningScene());
    for (size_t i = shownBefore; i < after.size() && !reached; ++i) reached = after[i].menu.get() == menu.get();
    if (!reached) {
        failure = "answer: the tap at " + pointText(centre) + " did not reach the " + (ok ? "OK" : "Cancel") +
                  " button of \"" + dialog.name + "\"";
        return false;
    }
    return true;
}

bool ScenarioRunner::doApp(const ScenarioCommand& command, std::string& failure) {
    // The app's entries, until the home scene and the robot screens are there to be tapped.
    const std::string& entry = command.args[0];
    CommonManager* common = CommonManager::getInstance();
    if (entry == "initBlue") {
        common->initBlue();
    } else if (entry == "changeVoice") {
        common->changeVoice(std::atoi(command.args[1].c_str()));
    } else if (entry == "changeSpeed") {
        common->changeSpeed(std::atoi(command.args[1].c_str()), std::atoi(command.args[2].c_str()));
    } else if (entry == "listModules") {
        if (!listModules(failure)) return false;
    }
    app_.log().poll();
    return true;
}

bool ScenarioRunner::doRobot(const ScenarioCommand& command, std::string& failure) {
    android::SimRadio* robot = app_.robot();
    if (!robot) {
        failure = "robot: the simulated robot is not plugged in";
        return false;
    }
    sim::SimController& controller = robot->controller();
    const std::string& action = command.args[0];
    std::string note = "robot";
    for (const std::string& arg : command.args) note += " " + arg;
    if (action == "connect") {
        if (!robot->connect(controller.address())) {
            failure = "robot: the controller does not take a connection now";
            return false;
        }
    } else if (action == "drop") {
        controller.dropLink();
    } else if (action == "module") {
        // Distinct units give distinct identities, which the app tells modules apart by.
        const int type = std::atoi(command.args[1].c_str());
        const auto colour = static_cast<uint8_t>(std::atoi(command.args[2].c_str()));
        const auto colour2 =
            static_cast<uint8_t>(command.args.size() > 3 ? std::atoi(command.args[3].c_str()) : 0);
        const std::array<uint8_t, 4> version =
            command.args.size() > 4 ? dottedBytes<4>(command.args[4]) : std::array<uint8_t, 4>{1, 0, 0, 0};
        const auto unit = static_cast<uint32_t>(controller.modules().size() + 1);
        const sim::SimModule module = sim::SimModule::ofType(type, unit, colour, colour2, version);
        controller.addModule(module);
        note = "robot module " + std::to_string(unit) + ": type " + std::to_string(module.typeCode()) +
               " identity " + sim::SimFrameDump::hex(module.identity.data(), module.identity.size()) + " colour " +
               std::to_string(colour) + "/" + std::to_string(colour2) + " version " + dottedText(module.version);
    } else if (action == "modules") {
        controller.setModules({});
    } else if (action == "serial") {
        controller.setSerial(dottedBytes<7>(command.args[1]));
    } else if (action == "version") {
        controller.setVersion(dottedBytes<4>(command.args[1]));
    } else if (action == "fault") {
        const std::vector<std::string> words(command.args.begin() + 1, command.args.end());
        if (!FaultSpec::robot(words, &controller, failure)) {
            failure = "robot fault: " + failure;
            return false;
        }
    }
    app_.log().add("note", note);
    return true;
}

std::vector<unsigned char> ScenarioRunner::awaitReply(int key) {
    std::vector<unsigned char> found;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener("ReceiveData", [&found, key](engine::EventCustom* e) {
        const auto* data = static_cast<const unsigned char*>(e->getUserData());
        // The app checked the frame: its length byte covers it.
        if (!data || data[2] < 10 || !found.empty()) return;
        if (data[7] * 10000 + data[9] == key) found.assign(data, data + data[2]);
    });
    listener->retain();
    for (int i = 0; i < 120 && found.empty(); ++i) app_.stepFrame();
    dispatcher->removeEventListener(listener);
    listener->release();
    return found;
}

bool ScenarioRunner::listModules(std::string& failure) {
    android::SimRadio* robot = app_.robot();
    if (!robot) {
        failure = "app listModules: the simulated robot is not plugged in";
        return false;
    }
    CommonManager* common = CommonManager::getInstance();
    BlueDataManager* data = BlueDataManager::getInstance();
    const int count = static_cast<int>(robot->controller().modules().size());
    for (int id = 1; id <= count; ++id) {
        const std::string which = "app listModules: module " + std::to_string(id) + ": ";
        data->query();
        const std::vector<unsigned char> identity = awaitReply(10002);
        if (identity.size() < 17) {
            failure = which + "no module reply";
            return false;
        }
        BleReplyMessageData record;
        record.createMessageData(identity.data(), static_cast<int>(identity.size()));
        if (!common->addDevice(record)) {
            failure = which + "the app did not take it";
            return false;
        }
        data->setId(id, identity.data() + 10);
        if (awaitReply(10004).empty()) {
            failure = which + "no reply to its numbering";
            return false;
        }
        data->getColor(id);
        const std::vector<unsigned char> colour = awaitReply(10006);
        if (colour.empty()) {
            failure = which + "no colour reply";
            return false;
        }
        BleReplyMessageData colourRecord;
        colourRecord.createMessageData(colour.data(), static_cast<int>(colour.size()));
        common->changeColor(colourRecord);
    }
    app_.log().add("note", "app listed " + std::to_string(common->getId()) + " modules");
    return true;
}

bool ScenarioRunner::doProgram(const ScenarioCommand& command, std::string& failure) {
    const std::string& action = command.args[0];
    if (action == "load") {
        std::string path = command.args[1];
        if (!std::filesystem::path(path).is_absolute() && !app_.resourceRoot().empty()) {
            path = (std::filesystem::path(app_.resourceRoot()) / path).string();
        }
        if (!ProgramControl::loadFile(path)) {
            failure = "program load: " + command.args[1] + " cannot be read or holds no block";
            return false;
        }
        app_.log().add("note", "program load " + command.args[1] + ": " +
                                   std::to_string(ProgramControl::blockCount()) + " blocks");
        return true;
    }
    if (action == "run") {
        if (!ProgramControl::screen()) {
            failure = "program run: no running scene";
            return false;
        }
        ProgramControl::run();
    } else if (action == "stop") {
        ProgramControl::stop();
    }
    app_.log().add("note", "program " + action);
    return true;
}

bool ScenarioRunner::doServer(const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = app_.server();
    if (!server) {
        failure = "server: the local server is not running";
        return false;
    }
    const std::string& action = command.args[0];
    const auto& args = command.args;
    std::string note = "server " + action;
    sim::ServerFault fault;
    if (action == "reply") {
        server->setReply(args[1], args[2], args[3]);
        note += " " + args[1] + "_" + args[2] + " (" + std::to_string(args[3].size()) + " bytes)";
    } else if (action == "clear") {
        server->clearOverrides();
    } else {
        // fault CON ACT ..., fault all ..., file-fault PATH ...
        const size_t first = action == "fault" ? 3 : (action == "fault all" ? 1 : 2);
        const std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(first), args.end());
        if (!FaultSpec::server(words, &fault, failure)) {
            failure = "server " + action + ": " + failure;
            return false;
        }
        if (action == "fault") {
            server->setFault(args[1], args[2], fault);
            note += " " + args[1] + "_" + args[2];
        } else if (action == "fault all") {
            server->setGlobalFault(fault);
        } else {
            server->setFileFault(args[1], fault);
            note += " " + args[1];
        }
        note += ": " + fault.describe();
    }
    app_.log().add("note", note);
    return true;
}

bool ScenarioRunner::doEcho(const ScenarioCommand& command, std::string&) {
    app_.log().add("note", command.args[0]);
    return true;
}

bool ScenarioRunner::doShot(const ScenarioCommand& command, std::string& failure) {
    const std::string& file = command.args[0];
    std::string full;
    if (!pathInside(app_.shotsDir(), "the shots folder", file, full, failure)) return false;
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) {
        failure = "shot: \"" + file + "\" must end in .png";
        return false;
    }
    engine::Scene* scene = runningScene();
    if (!scene) {
        failure = "shot: no running scene";
        return false;
    }
    engine::Image* image = nullptr;
    if (command.args.size() > 1) {
        engine::Node* node = NodeQuery::findVisible(scene, command.args[1]);
        if (!node) {
            failure = "shot: no visible node named \"" + command.args[1] + "\"";
            return false;
        }
        image = engine::utils::captureNode(node);
    } else {
        image = engine::utils::captureScene(scene);
    }
    if (!image) {
        failure = "shot: nothing to draw";
        return false;
    }
    engine::FileUtils::getInstance()->createDirectory(std::filesystem::path(full).parent_path().string());
    // The screen is opaque; a node keeps its transparency.
    if (!image->saveToFile(full, command.args.size() < 2)) {
        failure = "shot: cannot write " + full;
        return false;
    }
    app_.log().add("shot", file + " " + std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()));
    return true;
}

bool ScenarioRunner::doExpect(const ScenarioCommand& command, std::string& failure) {
    app_.log().poll();
    auto it = expectations().find(command.args[0]);
    if (it == expectations().end()) {
        failure = "expect: unknown kind \"" + command.args[0] + "\"";
        return false;
    }
    return (this->*(it->second))(command, failure);
}

bool ScenarioRunner::doDump(const ScenarioCommand& command, std::string& failure) {
    app_.log().poll();
    auto it = dumps().find(command.args[0]);
    if (it == dumps().end()) {
        failure = "dump: unknown kind \"" + command.args[0] + "\"";
        return false;
    }
    app_.out() << "--- dump " << command.args[0] << " (line " << command.line << ")\n";
    const bool ok = (this->*(it->second))(command, failure);
    app_.out() << "---\n";
    app_.out().flush();
    return ok;
}

// ---------------------------------------------------------------- expectations

bool ScenarioRunner::expectScene(const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = runningScene();
    if (scene && NodeQuery::isClass(scene, command.args[1])) return true;
    failure = "expected scene " + command.args[1] + ", the running scene is " +
              (scene ? NodeQuery::className(scene) : std::string("none"));
    return false;
}

bool ScenarioRunner::expectNode(const ScenarioCommand& command, std::string& failure) {
    if (NodeQuery::findVisible(runningScene(), command.args[1])) return true;
    failure = "no visible node named \"" + command.args[1] + "\"";
    return false;
}

bool ScenarioRunner::expectNoNode(const ScenarioCommand& command, std::string& failure) {
    if (!NodeQuery::findVisible(runningScene(), command.args[1])) return true;
    failure = "a visible node named \"" + command.args[1] + "\" is on the scene";
    return false;
}

bool ScenarioRunner::expectText(const ScenarioCommand& command, std::string& failure) {
    engine::Node* node = NodeQuery::find(runningScene(), command.args[1]);
    if (!node) {
        failure = "no node named \"" + command.args[1] + "\"";
        return false;
    }
    auto text = NodeQuery::textOf(node);
    if (!text) {
        failure = "node \"" + command.args[1] + "\" (" + NodeQuery::className(node) + ") has no text";
        return false;
    }
    if (*text == command.args[2]) return true;
    failure = "node \"" + command.args[1] + "\" shows \"" + *text + "\", expected \"" + command.args[2] + "\"";
    return false;
}

bool ScenarioRunner::expectStore(const ScenarioCommand& command, std::string& failure) {
    auto* store = engine::UserDefault::getInstance();
    const std::string& key = command.args[1];
    if (!store->hasKey(key)) {
        failure = "the store has no \"" + key + "\"";
        return false;
    }
    const std::string value = store->getStringForKey(key);
    if (value == command.args[2]) return true;
    failure = "the store holds \"" + value + "\" for \"" + key + "\", expected \"" + command.args[2] + "\"";
    return false;
}

bool ScenarioRunner::expectNoStore(const ScenarioCommand& command, std::string& failure) {
    if (!engine::UserDefault::getInstance()->hasKey(command.args[1])) return true;
    failure = "the store has \"" + command.args[1] + "\"";
    return false;
}

bool ScenarioRunner::writablePathOf(const std::string& path, std::string& full, std::string& failure) const {
    return pathInside(app_.writablePath(), "the writable folder", path, full, failure);
}

bool ScenarioRunner::pathInside(const std::string& folder, const std::string& what, const std::string& path,
                                std::string& full, std::string& failure) {
    const std::filesystem::path relative(path);
    if (relative.is_absolute()) {
        failure = "\"" + path + "\" must be relative to " + what;
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            failure = "\"" + path + "\" leaves " + what;
            return false;
        }
    }
    full = folder + path;
    return true;
}

bool ScenarioRunner::expectFile(const ScenarioCommand& command, std::string& failure) {
    std::string full;
    if (!writablePathOf(command.args[1], full, failure)) return false;
    if (std::filesystem::exists(full)) return true;
    failure = "no " + command.args[1] + " in the writable folder";
    return false;
}

bool ScenarioRunner::expectNoFile(const ScenarioCommand& command, std::string& failure) {
    std::string full;
    if (!writablePathOf(command.args[1], full, failure)) return false;
    if (!std::filesystem::exists(full)) return true;
    failure = command.args[1] + " is in the writable folder";
    return false;
}

bool ScenarioRunner::expectEvent(const ScenarioCommand& command, std::string& failure) {
    if (app_.log().has("event", command.args[1])) return true;
    failure = "no custom event \"" + command.args[1] + "\" was dispatched";
    return false;
}

bool ScenarioRunner::expectNoEvent(const ScenarioCommand& command, std::string& failure) {
    if (!app_.log().has("event", command.args[1])) return true;
    failure = "the custom event \"" + command.args[1] + "\" was dispatched";
    return false;
}

size_t ScenarioRunner::callCount(const std::string& method, std::string& failure) const {
    const size_t dot = method.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size()) {
        failure = "\"" + method + "\" is not CLASS.METHOD";
        return 0;
    }
    return android::JavaLayer::getInstance()->registry().countCalls(method.substr(0, dot), method.substr(dot + 1));
}

bool ScenarioRunner::expectCall(const ScenarioCommand& command, std::string& failure) {
    if (callCount(command.args[1], failure) > 0) return true;
    if (failure.empty()) failure = "Java was not called: " + command.args[1];
    return false;
}

bool ScenarioRunner::expectNoCall(const ScenarioCommand& command, std::string& failure) {
    const size_t count = callCount(command.args[1], failure);
    if (!failure.empty()) return false;
    if (count == 0) return true;
    failure = "Java was called " + std::to_string(count) + " times: " + command.args[1];
    return false;
}

bool ScenarioRunner::expectDialog(const ScenarioCommand& command, std::string& failure) {
    if (app_.dialogs().has(command.args[1], app_.now())) return true;
    failure = "no dialog shown with \"" + command.args[1] + "\"";
    return false;
}

bool ScenarioRunner::expectNoDialog(const ScenarioCommand&, std::string& failure) {
    for (const auto& dialog : app_.dialogs().dialogs(app_.now())) {
        if (dialog.open) {
            failure = "a dialog is open: " + DialogRecorder::describe(dialog);
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::expectAnalytics(const ScenarioCommand& command, std::string& failure) {
    for (const auto& event : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
        if (event.name == command.args[1]) return true;
    }
    failure = "no analytics event \"" + command.args[1] + "\"";
    return false;
}

bool ScenarioRunner::expectSound(const ScenarioCommand& command, std::string& failure) {
    for (const auto& entry : app_.log().entriesOf("sound")) {
        if (entry.text.find(command.args[1]) != std::string::npos) return true;
    }
    failure = "no sound played with \"" + command.args[1] + "\"";
    return false;
}

bool ScenarioRunner::serverRequests(const std::string& route, size_t& count, std::string& failure) const {
    if (!app_.server()) {
        failure = "the local server is not running";
        return false;
    }
    count = 0;
    for (const auto& request : app_.server()->requests()) {
        if (request.route == route) ++count;
    }
    return true;
}

bool ScenarioRunner::expectRequest(const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    if (!serverRequests(command.args[1], count, failure)) return false;
    if (count > 0) return true;
    failure = "the local server got no request " + command.args[1];
    return false;
}

bool ScenarioRunner::expectNoRequest(const ScenarioCommand& command, std::string& failure) {
    size_t count = 0;
    if (!serverRequests(command.args[1], count, failure)) return false;
    if (count == 0) return true;
    failure = "the local server got " + std::to_string(count) + " requests " + command.args[1];
    return false;
}

bool ScenarioRunner::expectFrame(const ScenarioCommand& command, std::string& failure) {
    if (!app_.robot()) {
        failure = "the simulated robot is not plugged in";
        return false;
    }
    std::vector<uint8_t> bytes;
    ScenarioParser::parseHex(command.args[1], bytes);
    for (const sim::SimReceived& frame : app_.robotFrames()) {
        if (frame.bytes == bytes) return true;
    }
    failure = "the robot received no frame " + sim::SimFrameDump::hex(bytes) + " (" +
              std::to_string(app_.robotFrames().size()) + " frames received)";
    return false;
}

bool ScenarioRunner::expectSpeed(const ScenarioCommand& command, std::string& failure) {
    if (!app_.robot()) {
        failure = "the simulated robot is not plugged in";
        return false;
    }
    const int channel = std::atoi(command.args[1].c_str());
    const int value = std::atoi(command.args[2].c_str());
    std::string seen;
    for (const sim::SimReceived& frame : app_.robotFrames()) {
        if (frame.request != sim::SimRequest::Speed) continue;
        if (frame.speed.channel == channel && frame.speed.value == value) return true;
        seen += (seen.empty() ? "" : ", ") + std::to_string(frame.speed.channel) + "/" +
                std::to_string(frame.speed.value);
    }
    failure = "the robot received no speed message channel " + command.args[1] + " value " + command.args[2] +
              " (received channel/value: " + (seen.empty() ? "none" : seen) + ")";
    return false;
}

bool ScenarioRunner::expectProgram(const ScenarioCommand& command, std::string& failure) {
    const bool running = ProgramControl::isRunning();
    if (running == (command.args[1] == "running")) return true;
    failure = std::string("the program is ") + (running ? "running" : "stopped");
    return false;
}

// ---------------------------------------------------------------- dumps

bool ScenarioRunner::dumpTree(const ScenarioCommand&, std::string&) {
    engine::Scene* scene = runningScene();
    app_.out() << (scene ? NodeQuery::describeTree(scene) : std::string("(no running scene)\n"));
    return true;
}

bool ScenarioRunner::dumpStore(const ScenarioCommand&, std::string&) {
    auto* store = engine::UserDefault::getInstance();
    store->flush();
    const engine::ValueMap values = engine::FileUtils::getInstance()->getValueMapFromFile(store->getFilePath());
    std::vector<std::string> keys;
    for (const auto& entry : values) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) app_.out() << key << " = " << values.at(key).asString() << "\n";
    return true;
}

bool ScenarioRunner::dumpEvents(const ScenarioCommand&, std::string&) {
    for (const auto& entry : app_.log().entries()) app_.out() << EventLog::format(entry) << "\n";
    return true;
}

bool ScenarioRunner::dumpCalls(const ScenarioCommand&, std::string&) {
    for (const auto& entry : app_.log().entries()) {
        if (entry.kind == "call" || entry.kind == "missing-call") app_.out() << EventLog::format(entry) << "\n";
    }
    return true;
}

bool ScenarioRunner::dumpDialogs(const ScenarioCommand&, std::string&) {
    for (const auto& dialog : app_.dialogs().dialogs(app_.now())) {
        app_.out() << timeText(dialog.time) << DialogRecorder::describe(dialog) << (dialog.open ? " open" : " closed")
                   << "\n";
    }
    return true;
}

bool ScenarioRunner::dumpFrames(const ScenarioCommand&, std::string& failure) {
    if (!app_.robot()) {
        failure = "dump frames: the simulated robot is not plugged in";
        return false;
    }
    app_.out() << sim::SimFrameDump::format(app_.robotFrames());
    return true;
}

bool ScenarioRunner::dumpRequests(const ScenarioCommand&, std::string& failure) {
    if (!app_.server()) {
        failure = "dump requests: the local server is not running";
        return false;
    }
    // Parallel transfers reach the server in any order, so its sequence numbers are left out and
    // the requests are listed by the time the host saw them, then by route.
    struct Line {
        double time;
        std::string key;
        std::string text;
    };
    std::vector<Line> lines;
    for (const sim::RecordedRequest& request : app_.server()->requests()) {
        std::string text = sim::RequestLog::format(request, false);
        text.erase(0, text.find(' ') + 1);  // "#N "
        lines.push_back({app_.requestTime(request.sequence), request.method + " " + request.route, text});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.time != b.time ? a.time < b.time : a.key < b.key;
    });
    for (const Line& line : lines) app_.out() << timeText(line.time) << line.text;
    return true;
}

}  // namespace host
