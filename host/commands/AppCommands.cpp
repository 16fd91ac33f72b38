/*
 * Carries out the scenario commands that act on the phone and on the app as a whole: start-up,
 * background, settings, stored values, the app's own entry points and the canvas program. The
 * table at the end ties the words of a command to a function here; the function gets the host, the
 * parsed command and a failure text, and its result says whether the command succeeded. Commands
 * that need an answer from the robot or the network step the app's frames themselves until it
 * comes or a limit passes. The others act at once, and many then add a note or poll the log so
 * that their effect is recorded under them.
 */
#include "host/commands/AppCommands.h"

#include <cmath>
#include <filesystem>
#include <new>

#include "android/standins/SimRadio.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueDataManager.h"
#include "ble/DeviceList.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "host/HostApp.h"
#include "host/HostSettings.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "engine/base/RefPtr.h"
#include "net/DownLoaderManager.h"
#include "net/KelDownLoader.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingAnimationLayer.h"
#include "platform/LoginService.h"
#include "shell/LoginScene.h"
#include "ui/DialogFactory.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// The failure text is filled only on the false path; a repeated launch takes this same path, with
// nothing here remembering the first.
bool launch(HostApp& app, const ScenarioCommand&, std::string& failure) {
    if (app.launch()) return true;
    failure = "launch: the launch callback failed";
    return false;
}

// Until the app is brought back, stepped frames pass on the clock without the app stepping, so a
// command that waits for a reply in between would use up its whole window.
bool background(HostApp& app, const ScenarioCommand&, std::string&) {
    app.enterBackground();
    return true;
}

bool foreground(HostApp& app, const ScenarioCommand&, std::string&) {
    app.enterForeground();
    return true;
}

bool set(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // A one-word command has its parameters from args[0] on. In the two-word commands of this
    // table args[0] is the second word, so their parameters start at args[1].
    return HostSettings::apply(command.args[0], command.args[1], app.robot(), failure);
}

bool store(HostApp&, const ScenarioCommand& command, std::string&) {
    // Kept as text; the store converts when the app reads a number or a switch.
    engine::UserDefault::getInstance()->setStringForKey(command.args[0], command.args[1]);
    return true;
}

bool initBlue(HostApp& app, const ScenarioCommand&, std::string&) {
    CommonManager::getInstance()->initBlue();
    // No frame is stepped by this command, so the log is polled here: its watchers read the
    // running scene at a poll, and a screen opened by the call is noted now and not at some later
    // frame.
    app.log().poll();
    return true;
}

// As the user-info screen logs out: the user goes, a new login scene replaces the running one.
bool logout(HostApp& app, const ScenarioCommand&, std::string& failure) {
    // The user is logged out before the new scene is built, so a failure reported below leaves the
    // user logged out with the old scene still running.
    LoginService::getInstance()->loginOut();
    LoginScene* login = LoginScene::build();
    if (!login) {
        failure = "app logout: the login scene cannot be built";
        return false;
    }
    // The director makes the change on the next frame. A check placed directly after this command,
    // with no frame between, still sees the old scene.
    engine::Director::getInstance()->replaceScene(login);
    app.log().add("note", "app logout");
    return true;
}

bool changeVoice(HostApp& app, const ScenarioCommand& command, std::string&) {
    // Arguments are kept as text and turned into numbers where they are used; the range 0 to 255
    // belongs to the parameter's kind in the table and is not tested again here.
    CommonManager::getInstance()->changeVoice(CommandSupport::whole(command.args[1]));
    app.log().poll();
    return true;
}

bool changeSpeed(HostApp& app, const ScenarioCommand& command, std::string&) {
    // The second number is the code as the message carries it, not a signed speed: 150 means
    // forward 50, and no conversion takes place on the way.
    CommonManager::getInstance()->changeSpeed(CommandSupport::whole(command.args[1]), CommandSupport::whole(command.args[2]));
    app.log().poll();
    return true;
}

// Frames until the robot's reply of that key reached the app; its bytes. Empty once the app gave
// the request up (its "timeOut" for the request's reply type) or, at the latest, when the app's own
// retry window has passed: its sends, each with its reply wait and its pause, a few frames more.
std::vector<unsigned char> awaitReply(HostApp& app, int key) {
    // The newest entry of the send queue is taken for the request being waited for, so this must
    // be called straight after the request is made, before a frame runs or something else is
    // queued. With an empty queue a default BleData supplies the times.
    const std::vector<BleData> queue = BlueDataManager::getInstance()->getQueue();
    const BleData asked = queue.empty() ? BleData() : queue.back();
    // Two frames are added to each send because waits are only noticed when a frame runs, which
    // can be late by a frame for the reply wait and again for the pause.
    const double perSend = static_cast<double>(asked.maxTimeOut + asked.delay) + 2 * HostApp::kFrameSeconds;
    // At least one send is allowed for, even when retry is 0. Ten sends whose wait and pause come
    // to 0.3 s give 10 x 0.3 + 0.5 = 3.5 s, plus the twenty frames added above.
    const double window = std::max(1, asked.retry) * perSend + 0.5;
    // Rounded up, so the frames cover the window in full.
    const auto frames = static_cast<int>(std::ceil(window / HostApp::kFrameSeconds));

    std::vector<unsigned char> found;
    bool givenUp = false;
    const std::string type = std::to_string(asked.replyType);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* replies = dispatcher->addCustomEventListener("ReceiveData", [&found, key](engine::EventCustom* e) {
        // Bytes up to index 9 are read below, hence the least length of 10. Once a reply has been
        // found later ones are passed over, so the first match is the one returned.
        const auto* data = static_cast<const unsigned char*>(e->getUserData());
        // The app checked the frame: its length byte covers it.
        if (!data || data[2] < 10 || !found.empty()) return;
        // The key joins two bytes of the frame: byte 7 is 1 and byte 9 is 2 for key 10002. The
        // bytes are copied because the event only lends its pointer for the length of the
        // callback.
        if (data[7] * 10000 + data[9] == key) found.assign(data, data + data[2]);
    });
    auto* timeOuts = dispatcher->addCustomEventListener("timeOut", [&givenUp, &type](engine::EventCustom* e) {
        const auto* text = static_cast<const char*>(e->getUserData());
        // The event carries the reply type as text, so it is compared with the type of the request
        // asked about; another request running out of time does not end this wait.
        if (text && type == text) givenUp = true;
    });
    // A reference of our own keeps both listener pointers valid until they are removed below, even
    // if the dispatcher lets go of them while the frames run.
    replies->retain();
    timeOuts->retain();
    // The reply can only arrive while the app steps. The loop ends on the first of three things: a
    // reply, the app giving up, or the window used up.
    for (int i = 0; i < frames && found.empty() && !givenUp; ++i) app.stepFrame();
    // Both listeners refer to local variables of this function, so they must be gone before it
    // returns; an event dispatched afterwards would otherwise write to dead memory.
    dispatcher->removeEventListener(replies);
    dispatcher->removeEventListener(timeOuts);
    replies->release();
    timeOuts->release();
    return found;
}

// What the connection screen does once the link is up, per module of the controller in turn: the
// query, the numbering and the colour, each answered before the next goes out.
bool listModules(HostApp& app, const ScenarioCommand&, std::string& failure) {
    android::SimRadio* robot = app.robot();
    if (!robot) {
        failure = "app listModules: the simulated robot is not plugged in";
        return false;
    }
    CommonManager* common = CommonManager::getInstance();
    BlueDataManager* data = BlueDataManager::getInstance();
    // The number of rounds comes from the simulated controller, and the ids handed out run from 1
    // to that number.
    const int count = static_cast<int>(robot->controller().modules().size());
    for (int id = 1; id <= count; ++id) {
        const std::string which = "app listModules: module " + std::to_string(id) + ": ";
        data->query();
        const std::vector<unsigned char> identity = awaitReply(app, 10002);
        // The module's own bytes start at offset 10 and are passed on below; 17 bytes in the reply
        // leave at least 7 of them. An empty result, meaning no reply, fails the same test.
        if (identity.size() < 17) {
            failure = which + "no module reply";
            return false;
        }
        BleReplyMessageData record;
        record.createMessageData(identity.data(), static_cast<int>(identity.size()));
        // The record is added before the module is numbered, and a refusal ends the command.
        // Modules handled in earlier rounds stay listed.
        if (!common->addDevice(record)) {
            failure = which + "the app did not take it";
            return false;
        }
        // The new id goes out together with the module's bytes from the query reply, which is why
        // that reply is kept until here.
        data->setId(id, identity.data() + 10);
        // Waiting here keeps the requests strictly one after another, which awaitReply relies on
        // when it reads the end of the queue. The reply's content is not used, only that it came.
        if (awaitReply(app, 10004).empty()) {
            failure = which + "no reply to its numbering";
            return false;
        }
        data->getColor(id);
        const std::vector<unsigned char> colour = awaitReply(app, 10006);
        if (colour.empty()) {
            failure = which + "no colour reply";
            return false;
        }
        BleReplyMessageData colourRecord;
        colourRecord.createMessageData(colour.data(), static_cast<int>(colour.size()));
        // The colour is taken over from the reply itself, so the app's list changes only after the
        // robot has answered.
        common->changeColor(colourRecord);
    }
    app.log().add("note", "app listed " + std::to_string(common->getId()) + " modules");
    return true;
}

// As the joystick's colour button opens it: constructed, initialised, on the running scene.
bool deviceList(HostApp& app, const ScenarioCommand&, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) {
        failure = "app deviceList: no running scene";
        return false;
    }
    auto* list = new (std::nothrow) DeviceList();
    // The non-throwing new gives null when memory runs out, and init can refuse as well; delete
    // accepts null, so a single branch clears up after both.
    if (!list || !list->init()) {
        delete list;
        failure = "app deviceList: the module list could not be made";
        return false;
    }
    // Gives up the creator's reference at the end of the frame, while addChild below takes the
    // scene's own. From then on the scene decides how long the list lives.
    list->autorelease();
    EventLog* log = &app.log();
    // The close callback runs long after this function has returned, so it holds a copy of the
    // log's pointer and nothing of the local variables. The log has to outlive the list.
    list->setCloseCallBack([log] { log->add("note", "deviceList closed"); });
    scene->addChild(list);
    app.log().add("note", "app deviceList: " + std::to_string(CommonManager::getInstance()->getId()) + " tiles");
    return true;
}

bool layer(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    if (!CommandSupport::runningScene()) {
        failure = "app layer: no running scene";
        return false;
    }
    const std::string& name = command.args[1];
    const int type = CommandSupport::whole(command.args[2]);
    // The factory's observer reports a layer it adds; nothing made is noted here.
    if (!DialogFactory::getInstance()->showLayer(name, type)) {
        // A type that makes nothing is a result the scenario may want to see, so it becomes a note
        // and the command still succeeds.
        app.log().add("note", "app layer " + name + ": type " + command.args[2] + " made nothing");
    }
    app.log().poll();
    return true;
}

bool programLoad(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    std::string path = command.args[1];
    // A relative name is a program the scenario wrote into the writable folder, else a resource.
    const bool written = std::filesystem::is_regular_file(std::filesystem::path(app.writablePath()) / path);
    // The resource root is put in front only for a relative name that is no file in the writable
    // folder. An absolute name, a written program, or any name when no resource root is set goes
    // on unchanged.
    if (!std::filesystem::path(path).is_absolute() && !written && !app.resourceRoot().empty()) {
        path = (std::filesystem::path(app.resourceRoot()) / path).string();
    }
    if (!ProgramControl::loadFile(path)) {
        failure = "program load: " + command.args[1] + " cannot be read or holds no block";
        return false;
    }
    app.log().add("note", "program load " + command.args[1] + ": " + std::to_string(ProgramControl::blockCount()) +
                              " blocks");
    return true;
}

bool programRun(HostApp& app, const ScenarioCommand&, std::string& failure) {
    // Asked first because run reports nothing back here; without this test a start with no screen
    // would be noted as done.
    if (!ProgramControl::screen()) {
        failure = "program run: no running scene";
        return false;
    }
    ProgramControl::run();
    app.log().add("note", "program run");
    return true;
}

bool programStop(HostApp& app, const ScenarioCommand&, std::string&) {
    ProgramControl::stop();
    app.log().add("note", "program stop");
    return true;
}

// Longest a course download is waited for: the downloader gives up after 30 s without a byte.
constexpr double kDownloadWait = 60.0;

// As a course tile starts a download: the registered downloader "courseItem<id>", its two
// callbacks, then the package; the frames run until it has been unpacked or has failed.
bool downloadCourse(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const int id = CommandSupport::whole(command.args[1]);
    const std::string name = "courseItem" + std::to_string(id);
    // The reference held here keeps the downloader alive over the frames below, so that its
    // callbacks can still be cleared at the end.
    const engine::RefPtr<KelDownLoader> loader(DownLoaderManager::getInstance()->createDownByName(name));
    if (!loader) {
        failure = "app downloadCourse: no downloader could be made";
        return false;
    }
    bool done = false;
    bool unpacked = false;
    loader->setTaskProgress([](int) {});
    // Two flags are needed because the callback also comes for a failure: done ends the wait, and
    // unpacked tells which outcome it was.
    loader->setTaskSuccess([&done, &unpacked](bool ok) {
        done = true;
        unpacked = ok;
    });
    app.log().add("note", "app downloadCourse " + command.args[1]);
    // The callbacks are in place before the download starts, so an outcome that comes at once is
    // not missed.
    loader->downCourse(id, 1);
    const auto limit = static_cast<uint64_t>(kDownloadWait / HostApp::kFrameSeconds);
    // The limit is counted in frames of the app's clock, not in real time, and the download moves
    // on as the frames are stepped.
    for (uint64_t frame = 0; frame < limit && !done; ++frame) app.stepFrame();
    // The callbacks hold this command's locals.
    loader->setTaskProgress({});
    loader->setTaskSuccess({});
    if (!done) {
        failure = "app downloadCourse " + command.args[1] + ": no outcome within 60 s";
        return false;
    }
    if (!unpacked) {
        failure = "app downloadCourse " + command.args[1] + ": the package was not downloaded and unpacked";
        return false;
    }
    return true;
}

// As the language chooser does: the language set and stored, its table read, "changeLanguage".
bool changeLanguage(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const int language = CommandSupport::whole(command.args[1]);
    // Tested before the number is cast to the enum, so a value above 4 never reaches the app.
    if (language > 4) {
        failure = "app changeLanguage: " + command.args[1] + " is no language (0 to 4)";
        return false;
    }
    CommonManager* common = CommonManager::getInstance();
    common->setLangueType(static_cast<LangueType>(language));
    common->loadingLangue();
    // Sent last, so that whoever listens runs with the language set and its table loaded.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("changeLanguage");
    app.log().poll();
    return true;
}

bool animationCard(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    // Without a scene no card is created, so the null test below covers both a missing scene and a
    // card that could not be made.
    ProgrammingAnimationLayer* card = scene ? ProgrammingAnimationLayer::create() : nullptr;
    if (!card) {
        failure = "app animationCard: no running scene to show it on";
        return false;
    }
    card->initUI(CommandSupport::whole(command.args[1]));
    CommonManager* common = CommonManager::getInstance();
    // The shared order is raised first and then used: if it stood at 7, the card goes in at 8 and
    // the next dialog that counts on does so from there.
    common->dialogZOrder += 1;
    scene->addChild(card, common->dialogZOrder);
    app.log().poll();
    return true;
}

}  // namespace

// A row holds the command's words, its parameters, the phase it belongs to, the function, example
// arguments and the help text. Parameters and function must agree: "app changeSpeed 2 150" reaches
// its function as changeSpeed, 2, 150, so moving a parameter means changing the indexes there. A
// leading question mark marks a parameter that may be left out. The two rows of the Setup phase
// are those that prepare what the app finds, and the rest act on the app.
std::vector<CommandDef> AppCommands::table() {
    return {
        {"launch", {}, Phase::App, &launch, "",
         "runs the platform start-up hook and the launch callback; a second `launch` is the activity created again "
         "in the same process"},
        {"background", {}, Phase::App, &background, "",
         "the app goes to the background (frame loop stops: frames pass on the clock but the app does not step)"},
        {"foreground", {}, Phase::App, &foreground, "", "it comes back"},
        {"set", {"NAME:S", "VALUE:R"}, Phase::Setup, &set, "speech move forward",
         "sets an answer of the Java layer or the host (the settings below)"},
        {"store", {"KEY:W", "VALUE:R"}, Phase::Setup, &store, "uuid \"\"",
         "writes the key-value store (as text; the store converts when the app reads a number or a switch). Before "
         "the launch it is what the app finds on its first start"},
        {"app initBlue", {}, Phase::App, &initBlue, "",
         "the title bar's Bluetooth button: `CommonManager::initBlue` (phone checks, the disconnect dialog or the "
         "connection screens)"},
        {"app logout", {}, Phase::App, &logout, "",
         "logs the user out as the user-info screen does: `LoginService::loginOut` (the stored user cleared), then "
         "a new login scene replaces the running scene on the next frame"},
        {"app changeVoice", {"VALUE:B"}, Phase::App, &changeVoice, "5",
         "`CommonManager::changeVoice`: the controller's volume frame, written at once (VALUE 0 to 255)"},
        {"app changeSpeed", {"PORT:I", "SPEED:I"}, Phase::App, &changeSpeed, "2 150",
         "`CommonManager::changeSpeed`: a raw speed message queued for channel PORT, SPEED the code as carried "
         "(above 100 is forward: 150 is +50)"},
        {"app listModules", {}, Phase::App, &listModules, "",
         "what the connection screen does once the link is up, per module of the simulated controller in turn: the "
         "module query, `CommonManager::addDevice` with the reply, the numbering (`setId`) and the colour read "
         "(`changeColor` with the reply), each reply awaited before the next request as long as the app itself "
         "would: its sends, each with its reply wait and pause (the query's ten sends of 0.3 s), or until the app "
         "gives the request up. Fails naming the module whose reply did not come or that the app did not take"},
        {"app downloadCourse", {"ID:C"}, Phase::App, &downloadCourse, "1",
         "downloads course ID's package as its course tile does, through the registered downloader "
         "\"courseItem<ID>\" (`DownLoaderManager`), and waits for it to be unpacked into the writable folder's "
         "`course/base/ID/`, at most 60 s. Fails when it is not"},
        {"app changeLanguage", {"N:C"}, Phase::App, &changeLanguage, "2",
         "what the language chooser does: language N (0 to 4) set and stored, its table read, the custom event "
         "\"changeLanguage\" dispatched"},
        {"app animationCard", {"KIND:I"}, Phase::App, &animationCard, "16",
         "shows the block animation card of block kind KIND (1 to 21), which nothing in the app opens, on the "
         "running scene above the dialogs so far"},
        {"app deviceList", {}, Phase::App, &deviceList, "",
         "opens the module list as the joystick's colour button does (on the running scene, a tile per listed "
         "module); its close callback notes `deviceList closed`"},
        {"app layer", {"NAME:W", "TYPE:I"}, Phase::App, &layer, "BlueConnet 10003",
         "`DialogFactory::showLayer(NAME, TYPE)` on the running scene: 10002 the scan list, 10003 the connect "
         "screen, 10004 the module list, 90001 the loading view (a `layer` line); a type that makes nothing is "
         "noted"},
        {"program load", {"FILE:R"}, Phase::App, &programLoad, "res/scenarios/programs/motor.json",
         "puts the program JSON of FILE on the canvas, replacing what is there: FILE is absolute, or relative to the "
         "writable folder (what `program write` wrote) or else to the resource root. Fails, the canvas left as it was, when the file cannot be read or holds no block"},
        {"program run", {}, Phase::App, &programRun, "",
         "starts the canvas program, as the run button does once its checks have passed; the screen's 0.1 s tick "
         "steps it from the next frame on. Motor blocks reach the robot only for modules the app has listed (`app "
         "listModules`)"},
        {"program stop", {}, Phase::App, &programStop, "",
         "stops it: speed code 0 on channel 0 when the robot is connected; nothing when none runs"},
    };
}

}  // namespace host
