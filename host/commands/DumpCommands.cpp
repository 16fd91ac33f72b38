/*
 * Prints the app's and the simulator's state as text for a scenario, and also saves pictures and
 * writes notes to the log. The table at the end binds command names to handlers; each dump is a
 * plain printing function that the framed template wraps into a handler, so the marker lines and
 * failure prefix are written in one place. Printers read the HostApp, its log, the simulated robot
 * and server, or the app's own singletons, and write to app.out(). A handler returns false with a
 * reason in failure. Text that may hold user data goes through PersonalData at several of the
 * printing points.
 */
#include "host/commands/DumpCommands.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "android/standins/SimRadio.h"
#include "ble/BleData.h"
#include "ble/BlueDataManager.h"
#include "ble/ReplyTimeOutType.h"
#include "core/CommonManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/scene/Scene.h"
#include "host/HostApp.h"
#include "host/NodePath.h"
#include "host/NodeQuery.h"
#include "host/PersonalData.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "engine/ui/Button.h"
#include "host/ProgrammingWatch.h"
#include "host/commands/ProgrammingSupport.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/GuideDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "sim/SimFrameDump.h"
#include "sim/server/AppServer.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;
using Print = bool (*)(HostApp& app, std::string& failure);

// A dump between its two marker lines: "--- dump tree (line 17)" ... "---".
template <Print print>
bool framed(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // args[0] is the word after "dump", so the kind is printed from the command itself and one
    // template serves every dump.
    app.out() << "--- dump " << command.args[0] << " (line " << command.line << ")\n";
    const bool ok = print(app, failure);
    // The closing marker is written even when the printer failed, so a reader that pairs the
    // markers never runs on into the next command's output.
    app.out() << "---\n";
    app.out().flush();
    // Printers give the bare reason and the prefix is added here, e.g. "dump frames: the simulated
    // robot is not plugged in". Only frames, radio and requests can return false; the others print
    // something for an empty state or nothing at all.
    if (!ok) failure = "dump " + command.args[0] + ": " + failure;
    return ok;
}

// Having no scene counts as a result, not a failure: a line says so and the scenario goes on. The
// whole tree text is masked in one pass, since node texts can show user data.
bool tree(HostApp& app, std::string&) {
    engine::Scene* scene = CommandSupport::runningScene();
    app.out() << (scene ? PersonalData::mask(NodeQuery::describeTree(scene)) : std::string("(no running scene)\n"));
    return true;
}

bool store(HostApp& app, std::string&) {
    auto* values = engine::UserDefault::getInstance();
    // The listing is read back from the file, not from memory, so pending values must be flushed
    // first or the dump would show an older state.
    values->flush();
    const engine::ValueMap stored = engine::FileUtils::getInstance()->getValueMapFromFile(values->getFilePath());
    // Sorting the keys makes the output independent of the map's iteration order, so two runs with
    // the same values print the same text.
    std::vector<std::string> keys;
    for (const auto& entry : stored) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        // at() cannot throw here, because each key was collected from this same map.
        const std::string value = stored.at(key).asString();
        // The signed-in user shows as "***", as the request dump shows a form's personal fields; an
        // empty value says there is no user, which is no one's data.
        const bool masked = PersonalData::isKey(key) && !value.empty();
        // A personal key hides its whole value; under any other key the value still passes through
        // mask(), in case personal text is part of it.
        app.out() << key << " = " << (masked ? PersonalData::kMask : PersonalData::mask(value)) << "\n";
    }
    return true;
}

// Long runs keep the newest lines only.
void notKept(HostApp& app, uint64_t dropped, const char* what) {
    // Prints nothing when the count is 0, so a short run's dump has no extra line.
    if (dropped > 0) app.out() << "(" << dropped << " earlier " << what << " not kept)\n";
}

bool events(HostApp& app, std::string&) {
    notKept(app, app.log().dropped(), "lines");
    for (const EventLog::Entry& entry : app.log().entries()) app.out() << EventLog::format(entry) << "\n";
    return true;
}

// Filters the same log as events. The dropped count covers log lines of every kind, so "12 earlier
// lines not kept" does not mean that 12 calls were lost.
bool calls(HostApp& app, std::string&) {
    notKept(app, app.log().dropped(), "lines");
    for (const EventLog::Entry& entry : app.log().entries()) {
        if (entry.kind == "call" || entry.kind == "missing-call") app.out() << EventLog::format(entry) << "\n";
    }
    return true;
}

bool dialogs(HostApp& app, std::string&) {
    // The recorder is given the current time because dialogs it finds on the scene without a
    // report are stamped with it.
    for (const auto& dialog : app.dialogs().dialogs(app.now())) {
        app.out() << EventLog::timeText(dialog.time) << PersonalData::mask(DialogRecorder::describe(dialog))
                  << (dialog.open ? " open" : " closed") << "\n";
    }
    return true;
}

bool frames(HostApp& app, std::string& failure) {
    if (!app.robot()) {
        failure = "the simulated robot is not plugged in";
        return false;
    }
    // Writes received in total minus those still held gives the dropped ones: 1200 received with
    // 1000 held prints 200. The subtraction relies on the total never being below the held count.
    notKept(app, app.robotFramesTotal() - app.robotFrames().size(), "writes");
    app.out() << sim::SimFrameDump::format(app.robotFrames());
    return true;
}

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// state; until it gets a case here, such a state prints as empty text.
std::string linkText(sim::SimController::LinkState state) {
    switch (state) {
        case sim::SimController::LinkState::Down: return "down";
        case sim::SimController::LinkState::Connecting: return "connecting";
        case sim::SimController::LinkState::Connected: return "connected";
        case sim::SimController::LinkState::Ready: return "ready";
    }
    return "";
}

// A stream drops trailing zeros, giving "0.5" or "2" where std::to_string would give "0.500000".
// Using a separate stream also keeps the number free of any format flags set on app.out().
std::string afterText(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// Lists the peers first, then the linked controller, then the reports. Selected and linked are
// separate facts: one comes from the robot object, the other from the range, and they may name
// different controllers.
bool radio(HostApp& app, std::string& failure) {
    android::SimRadio* robot = app.robot();
    if (!robot) {
        failure = "the simulated robot is not plugged in";
        return false;
    }
    const sim::SimRange& range = robot->range();
    const sim::SimController* selected = robot->selected();
    for (const sim::SimPeer& peer : range.peers()) {
        app.out() << (peer.controller ? "controller " : "device ") << peer.shownName() << " " << peer.shownAddress()
                  << " " << peer.rssi << " dBm after " << afterText(peer.after) << " s";
        // The comparison is strict, so a peer exactly at the limit still counts as in range. Peers
        // beyond it stay in the list and are only flagged.
        if (peer.rssi < sim::SimRange::kOutOfRange) app.out() << ", out of range";
        if (peer.controller) {
            app.out() << ", link " << linkText(peer.controller->linkState());
            // Compares object identity, not name or address, so two controllers that share a name
            // cannot both be marked as selected.
            if (peer.controller.get() == selected) app.out() << ", selected";
        }
        app.out() << "\n";
    }
    const sim::SimController* linked = range.linked();
    app.out() << "linked: " << (linked ? linked->name() + " " + linked->address() : std::string("none")) << "\n";
    if (range.reportsDropped() > 0) app.out() << "(" << range.reportsDropped() << " earlier reports not kept)\n";
    for (const sim::SimRange::Report& report : range.reports()) {
        app.out() << EventLog::timeText(report.time) << "reported " << report.text << "\n";
    }
    return true;
}

std::string versionText(const VersionCode& v) {
    return std::to_string(v.part1) + "." + std::to_string(v.part2) + "." + std::to_string(v.part3) + "." +
           std::to_string(v.part4);
}

// Shows what the app believes about the modules and controller, read from its own managers; unlike
// frames and radio it needs no simulated robot and cannot fail.
bool modules(HostApp& app, std::string&) {
    CommonManager* common = CommonManager::getInstance();
    for (const DeviceInfo& info : common->getDeviceList()) {
        app.out() << "module " << info.id << ": type " << info.type << " serial " << info.sn << " colour "
                  << info.colorId << "/" << info.colorId2 << " version " << versionText(info.version) << "\n";
    }
    // Fetched once into a local so that the emptiness test and the printed text use the same
    // value; an empty serial prints as "(none)".
    const std::string serial = common->getMainSN();
    app.out() << "controller version " << versionText(common->getSysVersion()) << " serial "
              << (serial.empty() ? std::string("(none)") : serial) << "\n";
    app.out() << "keep-alive " << (BlueDataManager::getInstance()->getCheckBle() ? "on" : "off") << "\n";
    return true;
}

// The app's send queue to the robot, front first: speed messages by channel and code, other frames
// by their bytes and the reply they wait for.
bool queue(HostApp& app, std::string&) {
    // Works on a local vector, so listing takes nothing out of the send queue.
    const std::vector<BleData> queued = BlueDataManager::getInstance()->getQueue();
    app.out() << queued.size() << " queued\n";
    for (size_t i = 0; i < queued.size(); ++i) {
        const BleData& record = queued[i];
        app.out() << "  " << (i + 1) << ". " << sim::SimFrameDump::hex(record.data);
        // Both tests are needed: the size check guards the reads of data[0] and data[1], and a
        // record of this reply type with another length falls through to the plain form.
        if (record.replyType == REPLY_SCRATCH && record.data.size() == 2) {
            // The first byte is 0x80 plus channel * 8 plus the code's upper bits; the second byte
            // holds the lower seven. For 91 16 in hex, high is 17, so the channel is 17 / 8 = 2
            // and the code is 17 % 8 * 128 + 22 = 150.
            const int high = record.data[0] - 0x80;
            app.out() << "  speed channel " << high / 8 << " code " << high % 8 * 128 + record.data[1];
        } else if (record.needReply) {
            // Frames that need no reply show their bytes alone.
            app.out() << "  awaits " << record.replyCode;
        }
        app.out() << "\n";
    }
    return true;
}

// Builds all the lines first and prints them after sorting, as the server's own order can differ
// from run to run.
bool requests(HostApp& app, std::string& failure) {
    if (!app.server()) {
        failure = "the local server is not running";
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
    for (const sim::RecordedRequest& request : app.server()->requests()) {
        std::string text = sim::RequestLog::format(request, false);
        // Cuts through the first space, so "#12 GET ..." becomes "GET ...". With no space, find
        // returns npos, adding 1 wraps to 0 and nothing is erased.
        text.erase(0, text.find(' ') + 1);  // "#N "
        // The sequence number is left out of the text but is still the key for looking up when the
        // host saw the request. Method and route form the tie-break key, e.g. "GET /list".
        lines.push_back({app.requestTime(request.sequence), request.method + " " + request.route, text});
    }
    // Exact time comparison is intended to group requests with the same recorded time. The stable
    // sort leaves requests equal in both time and key in the order the server recorded them.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.time != b.time ? a.time < b.time : a.key < b.key;
    });
    // No newline is added here, unlike in the other dumps, so the formatted request has to bring
    // its own line ends.
    for (const Line& line : lines) app.out() << EventLog::timeText(line.time) << PersonalData::mask(line.text);
    return true;
}

// Checks the path, extension, scene, node and image in that order, and touches the disk only after
// all have passed, so a refused shot creates no folders. It is not framed, so it puts the "shot: "
// prefix on its own failures.
bool shot(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const std::string& file = command.args[0];
    std::string full;
    // Resolves the name against the shots folder into full, and refuses names that pathInside does
    // not accept; failure is set by that call.
    if (!CommandSupport::pathInside(app.shotsDir(), "the shots folder", file, full, failure)) return false;
    // The size test runs first because size() - 4 would wrap on a shorter name; it also refuses a
    // bare ".png". The comparison is case-sensitive, so "a.PNG" is refused.
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) {
        failure = "shot: \"" + file + "\" must end in .png";
        return false;
    }
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) {
        failure = "shot: no running scene";
        return false;
    }
    engine::Image* image = nullptr;
    if (command.args.size() > 1) {
        // On failure the finder's reason is already in failure, so only the prefix is added.
        engine::Node* node = NodePath::find(scene, command.args[1], true, failure);
        if (!node) {
            failure = "shot: " + failure;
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
    // Parent folders are made just before writing, so "cards/all.png" works without an existing
    // "cards" folder.
    engine::FileUtils::getInstance()->createDirectory(std::filesystem::path(full).parent_path().string());
    // The screen is opaque; a node keeps its transparency.
    if (!image->saveToFile(full, command.args.size() < 2)) {
        failure = "shot: cannot write " + full;
        return false;
    }
    // Logs the name as the scenario gave it, not the full path, so the line does not depend on
    // where the shots folder lies, e.g. "cards/all.png 480x320".
    app.log().add("shot", file + " " + std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()));
    return true;
}

// Each listed canvas block: its place in the list, kind, canvas position, the block it hangs from,
// its actor's colour index and its parameter buttons' titles; then the program as the app saves it.
bool canvas(HostApp& app, std::string&) {
    const auto& listed = ElementOperation::getInstance()->getElementArr();
    app.out() << listed.size() << " blocks listed\n";
    // Finds a block's 1-based place by pointer, matching the "#" numbers printed below. A parent
    // that is not in the list gives "?", so the link is still visible. Each lookup walks the list.
    const auto placeOf = [&listed](const ElementUnit* block) {
        for (size_t i = 0; i < listed.size(); ++i) {
            if (listed[i].get() == block) return std::to_string(i + 1);
        }
        return std::string("?");
    };
    for (size_t i = 0; i < listed.size(); ++i) {
        ElementUnit* block = listed[i].get();
        app.out() << "#" << i + 1 << " kind " << block->getIndex() << " at " << CommandSupport::pointText(block->getPosition());
        if (ElementUnit* parent = block->getElementParent()) app.out() << " from #" << placeOf(parent);
        if (BaseProgrammingActor* actor = block->getActor()) app.out() << " colour " << actor->getColorIndex();
        // Parameters are recognised by type among the root's direct children: a child that is not
        // an ElementDropList, or one without a button, is skipped.
        if (engine::Node* root = block->getSceneRoot()) {
            for (engine::Node* child : root->getChildren()) {
                auto* widget = dynamic_cast<ElementDropList*>(child);
                engine::ui::Button* button = widget ? widget->getButton() : nullptr;
                if (button) app.out() << " " << child->getName() << " \"" << button->getTitleText() << "\"";
            }
        }
        app.out() << "\n";
    }
    app.out() << "program " << ProgramControl::programText() << "\n";
    return true;
}

// Prints the program's size in place of its JSON, which keeps one line per record; names are
// masked because users type them.
bool archives(HostApp& app, std::string&) {
    const std::vector<ArchiveDataBase> records = ArchiveDataManage::getInstance()->getArchiveData();
    app.out() << records.size() << " saved programs\n";
    for (const ArchiveDataBase& record : records) {
        app.out() << "id " << record.ArchiveID << " \"" << PersonalData::mask(record.ArchiveName) << "\" "
                  << record.ArchiveJSON.size() << " bytes of program\n";
    }
    return true;
}

// The tutorial's steps as read, the current one marked.
bool guide(HostApp& app, std::string&) {
    const GuideDataManage::StepList steps = GuideDataManage::getInstance()->getGuideList();
    ProgrammingMainLayer* screen = ProgrammingSupport::screen();
    // The overlay exists only under an open programming screen, so both pointers may be null; the
    // steps are listed in either case, with no mark.
    ProMethodGuideLayer* overlay = screen ? screen->getMethodGuideLayer() : nullptr;
    app.out() << steps->size() << " steps read; " << (overlay ? "a tutorial is open" : "no tutorial is open") << "\n";
    bool marked = false;
    for (const GuideDataBase& step : *steps) {
        // hasStep() is asked before getCurrentStep(), so the current step is read only when there
        // is one. The marked flag limits the mark to the first match: if two steps share id 3 and
        // 3 is current, only the earlier gets ">".
        const bool current = overlay && overlay->hasStep() && !marked && step.id == overlay->getCurrentStep().id;
        marked = marked || current;
        app.out() << (current ? "> " : "  ") << ProgrammingWatch::describe(step) << "\n";
    }
    return true;
}

// Goes through the log rather than straight to app.out(), so the note has its place among the
// other entries and shows up again in dump events.
bool echo(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.log().add("note", command.args[0]);
    return true;
}

}  // namespace

// Each row holds the name, arguments, phase, handler, example arguments and help text. A new dump
// needs a function with the Print signature and a row using framed; shot and echo are bound
// directly because they read their own arguments. The "?" on PATH goes with shot's check of
// args.size(), so keep the two in step.
std::vector<CommandDef> DumpCommands::table() {
    return {
        {"dump tree", {}, Phase::App, &framed<tree>, "",
         "the running scene's nodes, one a line, indented by depth: class, \"name\", position, scale (when not 1), a "
         "sprite's picture, `hidden`, text"},
        {"dump store", {}, Phase::App, &framed<store>, "",
         "every key of the store with its value, sorted; the signed-in user's `uid`, `uuid`, `uname` and `upic` "
         "show as `***` (empty ones as they are)"},
        {"dump events", {}, Phase::App, &framed<events>, "", "every output line so far"},
        {"dump calls", {}, Phase::App, &framed<calls>, "", "the Java calls so far"},
        {"dump dialogs", {}, Phase::App, &framed<dialogs>, "",
         "every dialog shown, with its time, `open` or `closed` as the scene has it now; then any `PopMenu` on the "
         "running scene the factory did not report (time: now)"},
        {"dump frames", {}, Phase::App, &framed<frames>, "",
         "every write the simulated robot received: clock time, the bytes in hex, what it means (`volume 5`, `speed "
         "channel 2 value 50 (code 150)`, `malformed: bad check byte`, ...)"},
        {"dump radio", {}, Phase::App, &framed<radio>, "",
         "what is in the radio's range: each controller and foreign device with its address, strength and delay, "
         "a controller's link and which one the `robot` commands configure; who is linked; then every found-device "
         "text the radio handed over, with its time"},
        {"dump modules", {}, Phase::App, &framed<modules>, "",
         "the modules the app lists: id, type, serial, colours, version; then the controller's version and "
         "serial as the app read them, and whether the keep-alive is on"},
        {"dump queue", {}, Phase::App, &framed<queue>, "",
         "the app's send queue to the robot, front first: speed messages as channel and code (a held handle keeps "
         "one speed per channel there), other frames in hex with the reply they await"},
        {"dump requests", {}, Phase::App, &framed<requests>, "",
         "every request the local server got: the clock time the host saw it, method, path as sent, route, "
         "signature, status and outcome, the form fields with the auth code and the encoded personal fields as "
         "`***`. Listed by time, then by route (parallel transfers reach the server in any order)"},
        {"dump canvas", {}, Phase::App, &framed<canvas>, "",
         "the programming canvas: every listed block with its place in the list, kind, position on the canvas, the "
         "block it hangs from, its colour index and its parameters' titles; then the program JSON as a save "
         "stores it"},
        {"dump archives", {}, Phase::App, &framed<archives>, "",
         "the saved programs as the app holds them, in store order: id, name, size of the program"},
        {"dump guide", {}, Phase::App, &framed<guide>, "",
         "the course tutorial's steps as last read (id, type, what it does), the open tutorial's current step "
         "marked `>`"},
        {"echo", {"TEXT:R"}, Phase::Setup, &echo, "hello there", "TEXT as a note line"},
        {"shot", {"FILE:W", "?PATH:P"}, Phase::App, &shot, "cards/all.png @PopMenu",
         "a PNG picture of the running screen (the visible area over black, at one pixel a point) or, with PATH, "
         "of the visible node there (its content box, transparent where nothing is drawn), drawn by the engine's "
         "renderer (engine/renderer/README.md). FILE ends in `.png` and is relative to the shots folder "
         "(`--shots`); folders in it are made"},
    };
}

}  // namespace host
