#include "host/commands/ShareCommands.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "android/JavaLayer.h"
#include "core/CommonManager.h"
#include "course/CourseFolder.h"
#include "course/CourseShare.h"
#include "course/MyShare.h"
#include "course/ShareEdit.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "host/HostApp.h"
#include "host/NodePath.h"
#include "host/PersonalData.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "engine/crypto/Md5.h"
#include "net/CourseManager.h"
#include "sim/server/AppServer.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// `what` is the command's name and leads the message, so the helpers built on this can serve
// several commands.
engine::Scene* sceneFor(const std::string& what, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) failure = what + ": no running scene";
    return scene;
}

// Common end of the three screen commands. A null `screen` is allowed and becomes a failure, so
// callers can pass a `create()` result on unchecked. `said` is the logged text, such as `card 1
// saved`.
bool place(HostApp& app, engine::Node* screen, const std::string& what, const std::string& said, std::string& failure) {
    engine::Scene* scene = sceneFor(what, failure);
    if (!scene) return false;
    if (!screen) {
        failure = what + ": the screen could not be made (its layout is missing or broken)";
        return false;
    }
    // Above whatever the run left open, as a screen opened from the top one would be.
    scene->addChild(screen, ++CommonManager::getInstance()->dialogZOrder);
    app.log().add("share", said);
    app.log().poll();
    return true;
}

// Only stage 4 counts as saved; every other stage reads as editing.
std::string modeOf(int courseId) {
    return CourseManager::getInstance()->getCourseStage(courseId).stage == 4 ? "saved" : "editing";
}

// The course's info map read as the course menu reads it: its folder first, its own localised plist.
bool shareCard(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const int id = CommandSupport::whole(command.args[1]);
    // The plist name is appended to this string with no separator added, so the path must end in
    // one.
    const std::string folder = CourseFolder::path(id, true);
    CourseFolder::putInFront(folder, false);
    const CourseInfoMap info =
        CourseInfoMap::fromFile(folder + CommonManager::getInstance()->getResByName("courseInfo", "plist"));
    return place(app, CourseShare::create(id, info), "share card", "card " + std::to_string(id) + " " + modeOf(id),
                 failure);
}

// Sets up file lookup, then creates the editor, then loads the course into it. Nothing here takes
// the search path away again, so it stays after the command ends.
bool shareEditor(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const int id = CommandSupport::whole(command.args[1]);
    auto* files = engine::FileUtils::getInstance();
    // Empties the list of resolution folders before the course's folder is added as a search path.
    files->setSearchResolutionsOrder({});
    // Course 7 gives `/course/base/7/` under the writable folder. The last argument puts it ahead
    // of the paths already there, so the course's files win over others of the same name.
    files->addSearchPath(files->getWritablePath() + "/course/base/" + std::to_string(id) + "/", true);
    ShareEdit* editor = ShareEdit::create();
    // The null test matters because `place` reports a failed `create()` only afterwards; a good
    // editor has its course before it joins the scene.
    if (editor) editor->initOther(id);
    return place(app, editor, "share editor", "editor " + std::to_string(id) + " " + modeOf(id), failure);
}

bool shareWorks(HostApp& app, const ScenarioCommand&, std::string& failure) {
    return place(app, MyShare::create(), "share works", "works list", failure);
}

// Loads the file whole into memory now, so later changes to the file on disk have no effect until
// the command is given again.
bool setPhoto(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(command.args[1]);
    std::ifstream in(path, std::ios::binary);
    // Fails both for a name that cannot be resolved and for a file that cannot be opened. An empty
    // file passes and gives a picture of 0 bytes.
    if (path.empty() || !in) {
        failure = "set photo: no file " + command.args[1];
        return false;
    }
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of building a vector. Binary mode above keeps the bytes
    // unchanged.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Assigned as a copy, so `bytes` still has its size for the log line.
    android::JavaLayer::getInstance()->keltool().settings().picture = bytes;
    app.log().add("share", "photo " + command.args[1] + " (" + std::to_string(bytes.size()) + " bytes)");
    return true;
}

// Finds a node by path under the running scene. Null comes with a message that starts with the
// command's name, whether the scene or the node was not there.
engine::Node* nodeAt(const std::string& what, const std::string& path, std::string& failure) {
    engine::Scene* scene = sceneFor(what, failure);
    if (!scene) return nullptr;
    engine::Node* node = NodePath::find(scene, path, true, failure);
    if (!node) failure = what + ": " + failure;
    return node;
}

// The drum's black row holds VALUE and every other row is white.
bool drum(HostApp&, const ScenarioCommand& command, std::string& failure) {
    // Casting a null node gives null as well, so this one pointer covers "not found" and "not a
    // list".
    auto* list = dynamic_cast<engine::ui::ListView*>(nodeAt("expect drum", command.args[1], failure));
    if (!list) {
        // An empty `failure` means that the node was found but has the wrong type; otherwise
        // `nodeAt` has written the better reason, which is kept.
        if (failure.empty()) failure = "expect drum: " + command.args[1] + " is no list";
        return false;
    }
    // Collects all black rows instead of stopping at the first, so that two black rows fail and
    // the message can list them.
    std::vector<std::string> black;
    for (engine::ui::Widget* row : list->getItems()) {
        auto* text = dynamic_cast<engine::ui::Text*>(row);
        // Rows that are not text take no part in the check.
        if (!text) continue;
        const engine::Color4B& c = text->getTextColor();
        // Only red, green and blue are compared; alpha is ignored. A grey row, say 128, 128, 128,
        // ends the check at once.
        if (c.r == 0 && c.g == 0 && c.b == 0) {
            black.push_back(text->getString());
        } else if (c.r != 255 || c.g != 255 || c.b != 255) {
            failure = "expect drum: row \"" + text->getString() + "\" is neither black nor white";
            return false;
        }
    }
    if (black.size() == 1 && black[0] == command.args[2]) return true;
    failure = "expect drum: the black rows are";
    for (const std::string& row : black) failure += " \"" + row + "\"";
    if (black.empty()) failure += " none";
    return false;
}

// Same two-step failure as `drum`: the path may lead nowhere, or to a node that is no widget. The
// message gives the state found, which is the opposite of the one wanted.
bool enabled(HostApp&, const ScenarioCommand& command, std::string& failure) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(nodeAt("expect enabled", command.args[1], failure));
    if (!widget) {
        if (failure.empty()) failure = "expect enabled: " + command.args[1] + " is no widget";
        return false;
    }
    const bool wanted = command.args[2] == "yes";
    if (widget->isEnabled() == wanted) return true;
    failure = "expect enabled: " + command.args[1] + (widget->isEnabled() ? " is enabled" : " is disabled");
    return false;
}

bool scale(HostApp&, const ScenarioCommand& command, std::string& failure) {
    engine::Node* node = nodeAt("expect scale", command.args[1], failure);
    if (!node) return false;
    const float wanted = CommandSupport::number(command.args[2]);
    // Both axes must be within the tolerance. For 0.667 a scale of two thirds passes, being about
    // 0.0003 off, while 0.669 would be 0.002 off and fail.
    if (std::fabs(node->getScaleX() - wanted) <= 0.001f && std::fabs(node->getScaleY() - wanted) <= 0.001f) return true;
    failure = "expect scale: " + command.args[1] + " is scaled " + std::to_string(node->getScaleX());
    return false;
}

// PATH is resolved against the writable folder first; if `pathInside` refuses it, its message
// stands and no image is opened.
bool png(HostApp&, const ScenarioCommand& command, std::string& failure) {
    std::string full;
    if (!CommandSupport::pathInside(engine::FileUtils::getInstance()->getWritablePath(), "the writable folder",
                                    command.args[1], full, failure)) {
        return false;
    }
    // The `RefPtr` holds a reference for the length of the function, so both the early return and
    // the normal end let go of the image.
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image || !image->initWithImageFile(full)) {
        failure = "expect png: " + command.args[1] + " is no readable PNG";
        return false;
    }
    const int w = CommandSupport::whole(command.args[2]);
    const int h = CommandSupport::whole(command.args[3]);
    // Width and height must match exactly, in that order; the failure shows the size found.
    if (image->getWidth() == w && image->getHeight() == h) return true;
    failure = "expect png: " + command.args[1] + " is " + std::to_string(image->getWidth()) + " x " +
              std::to_string(image->getHeight());
    return false;
}

// A reference to the live list and not a copy, so each call sees the shares recorded up to then.
const std::vector<android::ShareSDKUtils::Share>& shares() {
    return android::JavaLayer::getInstance()->shareSDKUtils().shares();
}

// Any recorded share may satisfy this, not just the newest. The target must be equal, while TEXT
// need only occur somewhere in the share's text.
bool shared(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const int target = CommandSupport::whole(command.args[1]);
    // TEXT is optional, so `args` may end after the target. An empty string is found in every
    // text, which leaves the target as the only condition.
    const std::string text = command.args.size() > 2 ? command.args[2] : std::string();
    for (const auto& share : shares()) {
        if (share.second == target && share.text.find(text) != std::string::npos) return true;
    }
    failure = "expect shared: nothing shared to target " + command.args[1] + (text.empty() ? "" : " with \"" + text + "\"");
    return false;
}

// Counts what was handed to the share service, whatever its target. Deleting shares on the local
// server does not lower this number; `serverShareCount` follows that.
bool shareCount(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const size_t wanted = static_cast<size_t>(CommandSupport::whole(command.args[1]));
    if (shares().size() == wanted) return true;
    failure = "expect shares: " + std::to_string(shares().size()) + " shared";
    return false;
}

// On: the platform's share service publishes to the local server; off: it only records.
bool shareService(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    // A reference into the service's settings, so the lines below change the setting itself. An
    // empty address means shares are only recorded.
    std::string& address = android::JavaLayer::getInstance()->shareSDKUtils().settings().serviceAddress;
    if (command.args[1] == "off") {
        // `off` is handled before the server is looked at, so it works even when none is running.
        address.clear();
    } else if (!app.server()) {
        failure = "set share-service: the local server is not running";
        return false;
    } else {
        // The address is taken once, at the time of the command.
        address = app.server()->baseUrl();
    }
    app.log().add("share", "service " + command.args[1]);
    return true;
}

// Takes the command's name, unlike a fixed prefix, because three commands with different names use
// it. Null means `failure` is filled.
sim::AppServer* serverOf(HostApp& app, const std::string& what, std::string& failure) {
    if (!app.server()) failure = what + ": the local server is not running";
    return app.server();
}

// Writes to the run's output instead of the log, framed by `---` lines and headed by the scenario
// line number, so several listings in one run can be told apart.
bool serverShares(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, "server shares", failure);
    if (!server) return false;
    // This local hides the function `shares()` above: here it is the server's published list, not
    // the service's record.
    const auto shares = server->shareBoard().shares();
    app.out() << "--- server shares (line " << command.line << "): " << shares.size() << "\n";
    for (const auto& share : shares) {
        // The text goes through `PersonalData::mask` before it is printed, and the picture is
        // given by name, size and MD5, enough to compare two pictures without writing their bytes.
        app.out() << "#" << share.id << " target " << share.target << ": " << PersonalData::mask(share.text) << "\n    picture "
                  << share.pictureName << ", " << share.picture.size() << " bytes, md5 "
                  << engine::Md5::hexOf(share.picture) << "\n";
    }
    app.out() << "---\n";
    app.out().flush();
    return true;
}

// The id, or the word `all`, goes to the board as typed. Its outcome decides: status 200 is
// success, and with any other status its note becomes the failure text.
bool serverSharesDelete(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, "server shares delete", failure);
    if (!server) return false;
    const std::string& id = command.args[1];
    const sim::ShareBoard::Outcome outcome = server->shareBoard().remove(id);
    if (outcome.status != 200) {
        failure = "server shares delete: " + outcome.note;
        return false;
    }
    app.log().add("note", "server shares delete " + id + ": " + outcome.note);
    return true;
}

// Counts what the board holds now. After five shares are published and one is deleted, this finds
// 4 while `expect shares` still finds 5.
bool serverShareCount(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, "expect published", failure);
    if (!server) return false;
    const size_t wanted = static_cast<size_t>(CommandSupport::whole(command.args[1]));
    const size_t kept = server->shareBoard().shares().size();
    if (kept == wanted) return true;
    failure = "expect published: the server keeps " + std::to_string(kept) + " shares";
    return false;
}

}  // namespace

// Separate from `table()` although the handlers live here, since these commands begin with
// `server` and act on the local server's board.
std::vector<CommandDef> ShareCommands::server() {
    return {
        {"server shares", {}, Phase::App, &serverShares, "",
         "lists what the share service published to the local server: id, target, text, picture name, bytes and MD5"},
        {"server shares delete", {"ID:W"}, Phase::App, &serverSharesDelete, "all",
         "the local server forgets the published share ID, or all of them (`all`); an unknown id fails"},
    };
}

// Only `set share-service` is a Setup command; the screens and the photo belong to the App phase.
std::vector<CommandDef> ShareCommands::table() {
    return {
        {"share card", {"COURSE:C"}, Phase::App, &shareCard, "1",
         "the share card (`CourseShare`) of COURSE on the running scene, its info map read as the course menu reads "
         "it. Prints `share card COURSE editing|saved`"},
        {"share editor", {"COURSE:C"}, Phase::App, &shareEditor, "1",
         "the older share editor (`ShareEdit`) of COURSE, opened as a works-list item opens it. Prints `share editor "
         "COURSE editing|saved`"},
        {"share works", {}, Phase::App, &shareWorks, "", "the works list (`MyShare`) of the downloaded courses"},
        {"set photo", {"FILE:W"}, Phase::App, &setPhoto, "res/scenarios/photo.png",
         "the picture the phone's camera and gallery hand over from now on (a file found as the app finds files)"},
        {"set share-service", {"STATE:on|off"}, Phase::Setup, &shareService, "off",
         "the platform's share service publishes each share to the local server (on, the host's default while the "
         "server runs) or only records it (off). Prints `share service on|off`"},
    };
}

// A leading `?` marks an argument that may be left out, as with TEXT, so its handler has to test
// the size of `args` before reading it.
std::vector<CommandDef> ShareCommands::checks() {
    return {
        {"expect drum", {"LIST:P", "VALUE:W"}, Phase::App, &drum, "@AgeChoice/ageList 3",
         "the drum list at LIST has one black row, reading VALUE, and every other row white"},
        {"expect enabled", {"PATH:P", "STATE:yes|no"}, Phase::App, &enabled, "photoBtn no",
         "the widget at PATH is enabled (yes) or disabled (no)"},
        {"expect scale", {"PATH:P", "VALUE:N"}, Phase::App, &scale, "photoBtn 0.667",
         "the node at PATH is scaled by VALUE (within 0.001)"},
        {"expect png", {"PATH:W", "W:C", "H:C"}, Phase::App, &png, "1.png 1600 1100",
         "the writable folder's PATH is a PNG of W x H pixels"},
        {"expect shared", {"TARGET:C", "?TEXT:R"}, Phase::App, &shared, "3 耗时1小时5分钟",
         "something was handed to the platform's share service for target TARGET (with TEXT in its text)"},
        {"expect shares", {"COUNT:C"}, Phase::App, &shareCount, "5",
         "COUNT shares were handed to the platform's share service in all"},
        {"expect published", {"COUNT:C"}, Phase::App, &serverShareCount, "4",
         "the local server keeps COUNT published shares (after deletions)"},
    };
}

}  // namespace host
