/*
 * Drives the course screens from scenario commands, reports what they show, and prepares what the
 * local server answers about courses. The server commands fill its catalogue and packages and
 * keep, in `app.courses().programmable()`, which courses have a programming stage; `package` reads
 * that map, so it belongs after `catalogue`. The screen commands find the topmost menu, handbook
 * or gallery among the running scene's children and press the centre of a node in it. The check
 * and the tile dump read a tile through the same function, so they agree on its state. The tables
 * at the end pair each handler with its argument patterns and help.
 */
#include "host/commands/CourseCommands.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/CheckedJson.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseBookList.h"
#include "course/CourseGallery.h"
#include "course/CourseItem.h"
#include "course/CourseMenu.h"
#include "course/MyProgram.h"
#include "engine/base/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "host/HostApp.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "net/DownLoaderManager.h"
#include "net/KelDownLoader.h"
#include "sim/server/AppServer.h"
#include "sim/server/CourseFixture.h"
#include "sim/server/DataFolder.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// The topmost node of the running scene's children that is a T.
template <class T>
T* topmost() {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    // Walked from the last child to the first, so of two open menus the one nearer the end of the
    // list wins. Direct children only: a screen nested deeper is not found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* found = dynamic_cast<T*>(*it)) return found;
    }
    return nullptr;
}

// A tile of the topmost menu's grid, with the index of its row.
CourseItem* tileOf(int courseId, int* row, std::string& failure) {
    CourseMenu* menu = topmost<CourseMenu>();
    // A missing menu and a menu without its grid end in the same null, so both report that no
    // course menu is open.
    auto* grid = menu ? dynamic_cast<engine::ui::ListView*>(menu->getNodeByName("listView")) : nullptr;
    if (!grid) {
        failure = "no course menu is open";
        return nullptr;
    }
    const std::vector<engine::ui::Widget*> rows = grid->getItems();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (engine::Node* child : rows[r]->getChildren()) {
            auto* tile = dynamic_cast<CourseItem*>(child);
            if (tile && tile->getCourseId() == courseId) {
                // `row` may be null, as `expectTile` passes it; it is written only when the tile
                // is found. The index counts grid rows, not tiles, which is what `jumpToItem`
                // takes in `tileTouch`.
                if (row) *row = static_cast<int>(r);
                return tile;
            }
        }
    }
    failure = "the course menu has no tile of course " + std::to_string(courseId);
    return nullptr;
}

// What the tile shows, read from its look as a user sees it.
struct TileLook {
    std::string state;  // locked, offered, downloading, downloaded
    int bar = 0;
};

TileLook lookOf(CourseItem* tile) {
    const auto shown = [tile](const char* name) {
        engine::Node* node = tile->getNodeByName(name);
        return node && node->isVisible();
    };
    auto* btn = dynamic_cast<engine::ui::Button*>(tile->getNodeByName("btn"));
    auto* down = dynamic_cast<engine::ui::Button*>(tile->getNodeByName("down"));
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(tile->getNodeByName("downLoading"));
    TileLook look;
    // Rounded to the nearest whole percent, so 69.6 reads as 70 and can be compared with a whole
    // number. A tile without a bar reads as 0.
    look.bar = bar ? static_cast<int>(std::lround(bar->getPercent())) : 0;
    // The order of the tests decides when several signs show at once: a visible lock wins over a
    // visible bar, and the bar over the buttons. An enabled body button means downloaded even if
    // the download button is still visible, so the offered state is tested after it.
    if (shown("lock")) {
        look.state = "locked";
    } else if (bar && bar->isVisible()) {
        look.state = "downloading";
    } else if (btn && btn->isEnabled()) {
        look.state = "downloaded";
    } else if (down && down->isVisible() && down->isEnabled()) {
        look.state = "offered";
    } else {
        // This word is not among the states `expect tile` lists; it turns up in its failure text
        // and in the tile dump when none of the signs fits.
        look.state = "unknown";
    }
    return look;
}

bool courseMenu(HostApp& app, const ScenarioCommand&, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    // Without a running scene no menu is built, as there would be nothing to add it to; both cases
    // share the failure below.
    CourseMenu* menu = scene ? CourseMenu::create() : nullptr;
    if (!menu) {
        failure = "app courseMenu: the course menu cannot be built";
        return false;
    }
    // As a direct child of the scene the menu can be found by `topmost`, which the tile commands
    // rely on.
    scene->addChild(menu);
    VoiceManager::getInstance()->playBackgroundMusic(MUSIC_COURSE, true);
    app.log().poll();
    return true;
}

bool tileTouch(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("course tile", failure);
    int row = 0;
    // The second word of a command is its args[0], so in `course tile 3 down` the id 3 is args[1]
    // and the action is args[2]. Without a view the grid is not searched, which keeps the view's
    // own failure text.
    CourseItem* tile = view ? tileOf(CommandSupport::whole(command.args[1]), &row, failure) : nullptr;
    if (!tile) {
        // `touchView` has already put "course tile" in front of its message, while `tileOf` has
        // not. The test for the prefix keeps it from appearing twice.
        if (!failure.empty() && failure.rfind("course tile", 0) != 0) failure = "course tile: " + failure;
        return false;
    }
    // The row brought into view, as a finger would scroll it there.
    CourseMenu* menu = topmost<CourseMenu>();
    if (auto* grid = dynamic_cast<engine::ui::ListView*>(menu->getNodeByName("listView"))) {
        // The two halves bring the middle of the row to the middle of the grid. This must come
        // before the centre is measured below, because scrolling moves the tile and the press
        // would land where it used to be.
        grid->jumpToItem(row, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    }
    const std::string& action = command.args[2];
    // Any action other than `down` presses the body; the argument pattern in the table allows just
    // `down` and `open`.
    engine::Node* target = tile->getNodeByName(action == "down" ? "down" : "btn");
    const engine::Vec2 centre = NodeQuery::worldCenter(target);
    // Noted before the press, so the note stands ahead of what the tap itself adds to the log.
    app.log().add("note", "course tile " + command.args[1] + " " + action + " at " + CommandSupport::pointText(centre));
    CommandSupport::press(view, centre);
    app.log().poll();
    return true;
}

bool bookEntry(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("book entry", failure);
    if (!view) return false;
    CourseBookList* book = topmost<CourseBookList>();
    engine::Node* list = book ? book->getNodeByName("list") : nullptr;
    if (!list) {
        failure = "book entry: no handbook list is open";
        return false;
    }
    const int n = CommandSupport::whole(command.args[1]);
    const auto& frames = list->getChildren();
    // Entries count from 1 and the list's children from 0, so entry 2 is frames[1]. The range is
    // tested first, since the last test indexes the list; a frame with no child holds no entry and
    // fails as well.
    if (n < 1 || n > static_cast<int>(frames.size()) || frames[static_cast<size_t>(n - 1)]->getChildren().empty()) {
        failure = "book entry: the page shows " + std::to_string(frames.size()) + " entries, not " + command.args[1];
        return false;
    }
    // The press aims at the frame's first child rather than at the frame, so the touch falls on
    // the centre of the entry's own node.
    engine::Node* entry = frames[static_cast<size_t>(n - 1)]->getChildren().front();
    const engine::Vec2 centre = NodeQuery::worldCenter(entry);
    app.log().add("note", "book entry " + command.args[1] + " at " + CommandSupport::pointText(centre));
    CommandSupport::press(view, centre);
    app.log().poll();
    return true;
}

bool galleryTap(HostApp& app, const ScenarioCommand&, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("gallery tap", failure);
    if (!view) return false;
    CourseGallery* gallery = topmost<CourseGallery>();
    // Pages added in this frame are laid out as the next frame draws them.
    if (auto* pages = gallery ? dynamic_cast<engine::ui::ListView*>(gallery->getNodeByName("playList")) : nullptr) {
        // Has to run before the shown button is asked for and its centre measured, as both depend
        // on where the pages lie.
        pages->doLayout();
    }
    engine::ui::Button* page = gallery ? gallery->shownButton() : nullptr;
    // A null page has two causes, which the message tells apart: a gallery is open but shows
    // nothing, or there is no gallery at all.
    if (!page) {
        failure = gallery ? "gallery tap: the gallery shows no course" : "gallery tap: no animation or build gallery is open";
        return false;
    }
    const engine::Vec2 centre = NodeQuery::worldCenter(page);
    // The page button's tag holds its course id, so the note names the course and not the page
    // number.
    app.log().add("note", "gallery tap course " + std::to_string(page->getTag()) + " at " + CommandSupport::pointText(centre));
    CommandSupport::press(view, centre);
    app.log().poll();
    return true;
}

bool expectTile(HostApp&, const ScenarioCommand& command, std::string& failure) {
    CourseItem* tile = tileOf(CommandSupport::whole(command.args[1]), nullptr, failure);
    if (!tile) return false;
    const TileLook look = lookOf(tile);
    // The bar is optional: `expect tile 4 downloading 70` gives four arguments, counting `tile`,
    // and without the 70 there are three and the bar is not compared.
    const bool barWanted = command.args.size() > 3;
    // The bar runs down as the download proceeds: at a progress of 30 it stands at 70, and 70 is
    // what the command must name. The match is exact, with no tolerance.
    if (look.state == command.args[2] && (!barWanted || look.bar == CommandSupport::whole(command.args[3]))) return true;
    failure = "tile " + command.args[1] + " is " + look.state + " with its bar at " + std::to_string(look.bar) +
              ", expected " + command.args[2] + (barWanted ? " at " + command.args[3] : std::string());
    return false;
}

// "<writable>/" for the app's own folder, so dumps read the same run after run.
std::string shown(HostApp& app, std::string path) {
    const std::string writable = app.writablePath();
    // Only a leading match is replaced: with "/data/app/" as the writable path,
    // "/data/app/course/3" becomes "<writable>/course/3". The replacement brings its own slash, so
    // the writable path is expected to end in one. An empty writable path would match everything
    // and is left out.
    if (!writable.empty() && path.compare(0, writable.size(), writable) == 0) path = "<writable>/" + path.substr(writable.size());
    return path.empty() ? "\"\"" : path;
}

bool dumpTiles(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump tiles (line " << command.line << ")\n";
    CourseMenu* menu = topmost<CourseMenu>();
    auto* grid = menu ? dynamic_cast<engine::ui::ListView*>(menu->getNodeByName("listView")) : nullptr;
    if (!grid) app.out() << "(no course menu)\n";
    // With no grid the loop runs over an empty list, so the dump still gets its closing line and
    // the command succeeds.
    for (engine::ui::Widget* row : grid ? grid->getItems() : std::vector<engine::ui::Widget*>()) {
        for (engine::Node* child : row->getChildren()) {
            auto* tile = dynamic_cast<CourseItem*>(child);
            if (!tile) continue;
            const TileLook look = lookOf(tile);
            const auto name = NodeQuery::textOf(tile->getNodeByName("name"));
            app.out() << "tile " << tile->getCourseId() << " \"" << name.value_or("") << "\" " << look.state;
            if (look.state == "downloading") app.out() << " bar " << look.bar;
            app.out() << (tile->isIconLoaded() ? " icon" : " no icon");
            // Asked for whatever the tile's state is, so a task the tile does not show still
            // appears. Its progress counts up while the bar counts down: bar 70 goes with task
            // 30%.
            if (KelDownLoader* task = DownLoaderManager::getInstance()->getDownByName(CourseItem::taskName(tile->getCourseId()))) {
                app.out() << " task " << task->getProgress() << "%";
            }
            app.out() << "\n";
        }
    }
    app.out() << "---\n";
    return true;
}

std::string idsOf(const std::vector<CourseListInfo>& courses) {
    std::string text;
    // The separator goes in front of each id but the first, giving "3 4 9" with no space at the
    // end.
    for (const CourseListInfo& course : courses) text += (text.empty() ? "" : " ") + std::to_string(course.courseId);
    return text.empty() ? "none" : text;
}

std::string visibility(BaseCsbLayer* screen, const char* name) {
    engine::Node* node = screen->getNodeByName(name);
    // A node the screen lacks reads as hidden, the same as one that is there but invisible.
    return std::string(name) + (node && node->isVisible() ? " shown" : " hidden");
}

bool dumpGallery(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump gallery (line " << command.line << ")\n";
    CourseGallery* gallery = topmost<CourseGallery>();
    MyProgram* programs = topmost<MyProgram>();
    engine::Scene* scene = CommandSupport::runningScene();
    // The one drawn on top, if both kinds are open.
    if (gallery && programs && scene) {
        const auto& children = scene->getChildren();
        const auto at = [&children](engine::Node* node) { return std::find(children.begin(), children.end(), node); };
        // The later child is drawn over the earlier one. With the children in the order gallery,
        // programs, the gallery is dropped and the program screen is dumped; the branches below
        // then find just one of the two set.
        if (at(gallery) > at(programs)) {
            programs = nullptr;
        } else {
            gallery = nullptr;
        }
    }
    if (gallery) {
        app.out() << NodeQuery::className(gallery) << " page " << gallery->getPage() << " of "
                  << gallery->getCourses().size() << ", courses " << idsOf(gallery->getCourses()) << ", "
                  << visibility(gallery, "last") << ", " << visibility(gallery, "next") << "\n";
    } else if (programs) {
        engine::Node* icon = programs->getNodeByName("icon");
        // The sample hangs under the icon node, so without an icon there is none to report. Its
        // direct children are what the dump counts as chains.
        engine::Node* sample = icon ? icon->getChildByName(MyProgram::kSampleNode) : nullptr;
        app.out() << "MyProgram page " << programs->getPage() << " of " << programs->getCourses().size()
                  << ", courses " << idsOf(programs->getCourses()) << ", shown " << programs->getCourseId() << ", "
                  << visibility(programs, "last") << ", " << visibility(programs, "next") << ", sample "
                  << (sample ? std::to_string(sample->getChildrenCount()) + " chains" : std::string("none")) << "\n";
    } else {
        app.out() << "(no gallery)\n";
    }
    app.out() << "---\n";
    return true;
}

bool dumpPaths(HostApp& app, const ScenarioCommand& command, std::string&) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    app.out() << "--- dump paths (line " << command.line << ")\n";
    app.out() << "search paths:";
    // Printed in the order the file utilities return them, since that order is part of what the
    // dump is for. An empty entry appears as a pair of quotes, so it cannot be overlooked.
    for (const std::string& path : files->getSearchPaths()) app.out() << " " << shown(app, path);
    app.out() << "\nresolution order:";
    for (const std::string& order : files->getSearchResolutionsOrder()) app.out() << " " << shown(app, order);
    app.out() << "\n---\n";
    return true;
}

sim::AppServer* serverOf(HostApp& app, std::string& failure) {
    // `failure` is set only when the server is null, so a caller needs no more than to return
    // false.
    if (!app.server()) failure = "server: the local server is not running";
    return app.server();
}

// Deep enough for any catalogue the data folder holds; its entries are written out again whole.
constexpr int kReplyDepth = 16;

// The data folder's catalogue entries, each as JSON text, with the highest id among them.
std::vector<std::string> storedEntries(const std::string& dataDir, int& highest, std::map<int, bool>& programmable) {
    std::vector<std::string> entries;
    rapidjson::Document reply;
    // A reply that is absent, does not parse or has no `info` array gives an empty list and leaves
    // `highest` and `programmable` as the caller set them. `catalogue` then has generated courses
    // alone, starting from id 1.
    const auto text = sim::DataFolder(dataDir).reply("CourseDownload", "get_course_list");
    if (!text || !CheckedJson::parse(*text, kReplyDepth, reply) || !reply.IsObject() || !reply.HasMember("info") ||
        !reply["info"].IsArray()) {
        return entries;
    }
    for (const rapidjson::Value& entry : reply["info"].GetArray()) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        entry.Accept(writer);
        // An entry is kept whole even when its id is missing or not a string; such an entry just
        // has no part in the highest id or the map.
        entries.emplace_back(buffer.GetString(), buffer.GetSize());
        if (entry.IsObject() && entry.HasMember("id") && entry["id"].IsString()) {
            const int id = std::atoi(entry["id"].GetString());
            highest = std::max(highest, id);
            // Only the string "1" counts as programmable: the number 1, another string or a
            // missing member gives false.
            programmable[id] = entry.HasMember("is_program") && entry["is_program"].IsString() &&
                               std::string(entry["is_program"].GetString()) == "1";
        }
    }
    return entries;
}

bool catalogue(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    if (!server) return false;
    std::map<int, bool>& programmable = app.courses().programmable();
    // The map outlives this command, so courses of an earlier catalogue are cleared before the new
    // ones go in.
    programmable.clear();
    int highest = 0;
    std::vector<std::string> entries = storedEntries(app.serverDataDir(), highest, programmable);
    const int count = CommandSupport::whole(command.args[1]);
    // Starting above the highest stored id keeps generated courses from clashing with stored ones:
    // with stored ids 3 and 7, the first generated course is 8.
    for (const sim::CourseFixture::Course& course : sim::CourseFixture::courses(highest + 1, count)) {
        entries.push_back(sim::CourseFixture::entryJson(course));
        // The icon is served under the same picture path that the course's entry is built from,
        // with a slash in front.
        server->setFile("/" + course.picture, sim::CourseFixture::icon(course.id));
        server->setPackage(course.id, sim::CourseFixture::package(course.id, sim::CourseFixture::Kind::Good, course.programmable));
        programmable[course.id] = course.programmable;
    }
    // The stored entries come first and the generated ones after them, in one reply that takes the
    // place of the data folder's own.
    server->setReply("CourseDownload", "get_course_list", sim::CourseFixture::catalogueReply(entries));
    app.log().add("note", "server catalogue: " + std::to_string(entries.size()) + " courses, " + std::to_string(count) +
                              " generated from " + std::to_string(highest + 1));
    return true;
}

bool package(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    sim::AppServer* server = serverOf(app, failure);
    sim::CourseFixture::Kind kind;
    // `kind` has no value until `kindOf` succeeds, so it must not be read before this test has
    // passed.
    if (!server || !sim::CourseFixture::kindOf(command.args[2], kind)) return false;
    const int id = CommandSupport::whole(command.args[1]);
    const auto& programmable = app.courses().programmable();
    const auto it = programmable.find(id);
    // A course the map does not know counts as programmable, which is also what happens when no
    // `catalogue` ran before. A known course keeps its own setting, so the package matches its
    // catalogue entry. Running `catalogue` afterwards gives the generated courses their good
    // packages again.
    server->setPackage(id, sim::CourseFixture::package(id, kind, it == programmable.end() || it->second));
    app.log().add("note", "server package " + command.args[1] + ": " + command.args[2]);
    return true;
}

// Each word here must be one `CourseFixture::kindOf` knows; for any other, `package` returns false
// with no message of its own.
const char* const kKinds = "KIND:good|escape|absolute|foreign|no-folder|bad-crc|cut|not-zip|broken-model";

}  // namespace

// Every row gives the command's words, argument patterns, phase, handler, sample arguments and
// help, in that order. The handlers are local to this source file, so other code reaches them
// through these tables.
std::vector<CommandDef> CourseCommands::app() {
    return {
        {"app courseMenu", {}, Phase::App, &courseMenu, "",
         "the course menu (`CourseMenu`) as the home wheel's courses item opens it: added to the running scene, the "
         "course music started"},
    };
}

std::vector<CommandDef> CourseCommands::screens() {
    return {
        {"course tile", {"ID:C", "ACTION:down|open"}, Phase::App, &tileTouch, "3 down",
         "the tile of course ID in the topmost course menu: its row brought into view, then a tap on its download "
         "button (`down`) or its body (`open`), real touches as `tap` makes them. Fails when the menu has no such tile"},
        {"book entry", {"N:C"}, Phase::App, &bookEntry, "2",
         "taps the Nth entry (from 1) of the page the topmost handbook list shows"},
        {"gallery tap", {}, Phase::App, &galleryTap, "",
         "taps the page the topmost animation or build gallery shows (its course's picture)"},
    };
}

// Both rows are in the Setup phase, unlike the other tables here, since they shape what the server
// will answer.
std::vector<CommandDef> CourseCommands::server() {
    return {
        {"server catalogue", {"N:C"}, Phase::Setup, &catalogue, "24",
         "the course list answers the data folder's courses followed by N generated ones (ids after the data "
         "folder's, names in five languages, every third without a programming stage), their icons and good "
         "packages held in memory"},
        {"server package", {"ID:C", kKinds}, Phase::Setup, &package, "3 foreign",
         "course ID's package becomes one of KIND: `good`, `escape` (an entry `ID/../../x`), `absolute`, `foreign` "
         "(an entry under the next course's folder), `no-folder`, `bad-crc`, `cut` (half a zip), `not-zip` (a JSON "
         "error), `broken-model` (a good package whose build files are cut in half)"},
    };
}

std::vector<CommandDef> CourseCommands::checks() {
    return {
        {"expect tile", {"ID:C", "STATE:locked|offered|downloading|downloaded", "?BAR:C"}, Phase::App, &expectTile,
         "4 downloading 70",
         "the tile of course ID shows STATE, read from its look (the lock, the download button, the bar, the body "
         "taking taps), and with BAR its bar's percent (100 - progress)"},
    };
}

std::vector<CommandDef> CourseCommands::dumps() {
    // These handlers report a missing screen in the output and return true, so a dump does not
    // fail a scenario.
    return {
        {"dump tiles", {}, Phase::App, &dumpTiles, "",
         "the topmost course menu's tiles in grid order: course, name text, state, the bar while downloading, icon, "
         "the running task's progress"},
        {"dump gallery", {}, Phase::App, &dumpGallery, "",
         "the topmost gallery: its class, page, course ids, last and next; the program gallery also its shown course "
         "and sample"},
        {"dump paths", {}, Phase::App, &dumpPaths, "",
         "the file utilities' search paths and search-resolution order, the writable folder as `<writable>/`"},
    };
}

}  // namespace host
