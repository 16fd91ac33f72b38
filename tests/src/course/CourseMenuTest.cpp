/*
 * Drives CourseMenu through its own widgets: a test writes a catalogue and course folders, creates
 * the menu, then taps named nodes or sets a course id and steps frames until the reads come back.
 * What it then checks is what a user or the server would notice: tiles, texts, visible views,
 * sounds, analytics records and files on disk. Catalogue and folders have to be in place before
 * the menu is created, because the grid is built during creation. Search paths, user defaults, the
 * screen openers and the recorded sounds are shared singletons, so tests set or reset them before
 * relying on them.
 */
#include "course/CourseMenu.h"

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseGuide.h"
#include "course/CourseItem.h"
#include "engine/scene/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "net/CourseTool.h"
#include "sim/server/PngFiles.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

std::string infoPlist(const std::string& name, const std::string& desc = "") {
    return sim::CourseFixture::infoPlist(name, desc, "");
}

std::string picture(int width, int height) {
    // One flat colour is enough, since the tests tell pictures apart by their size.
    const uint8_t rgba[4] = {20, 120, 200, 255};
    return sim::PngFiles::encode(width, height, rgba);
}

class CourseMenuTest : public CourseScreenFixture {
protected:
    // A failed create is recorded without stopping the test; the null menu is then returned and
    // not added to the scene.
    CourseMenu* open() {
        CourseMenu* menu = keep(CourseMenu::create());
        EXPECT_NE(menu, nullptr);
        if (menu) scene->addChild(menu);
        return menu;
    }
    static engine::ui::ListView* grid(CourseMenu* menu) { return find<engine::ui::ListView>(menu, "listView"); }
    // The vector is returned by value, so it is a snapshot. Call this again after anything that
    // may rebuild the grid.
    static std::vector<engine::ui::Widget*> rows(CourseMenu* menu) { return grid(menu)->getItems(); }
    // Looks exactly two levels down, rows and then their children, and gives null when no tile
    // carries the id. The pointer belongs to the current grid, so take it after a rebuild, not
    // before.
    static CourseItem* tile(CourseMenu* menu, int id) {
        for (engine::ui::Widget* row : rows(menu)) {
            for (engine::Node* child : row->getChildren()) {
                auto* item = dynamic_cast<CourseItem*>(child);
                if (item && item->getCourseId() == id) return item;
            }
        }
        return nullptr;
    }
    // A node that can't be found counts as hidden, so a false result doesn't prove that the node
    // exists.
    static bool shown(CourseMenu* menu, const std::string& name) {
        engine::Node* node = find(menu, name);
        return node && node->isVisible();
    }
    // The "(none)" result keeps a missing widget apart from one whose text is empty, which several
    // tests expect.
    static std::string text(engine::Node* root, const std::string& name) {
        auto* widget = find<engine::ui::Text>(root, name);
        return widget ? widget->getString() : "(none)";
    }
    // Opens course `id` as a tap on its tile does, and lets its info arrive.
    void openCourse(CourseMenu* menu, int id) {
        // The id goes first because initCourseInfo takes no argument and reads the info of the
        // course that is set.
        menu->setCourseId(id);
        menu->initCourseInfo();
        // The info is read asynchronously; without this frame the detail view would still be
        // empty.
        frames.step(1);
    }
};

}  // namespace

TEST_F(CourseMenuTest, GridHoldsThreeTilesARowInCatalogueOrder) {
    struct Case {
        std::vector<int> ids;
        std::vector<std::vector<int>> rows;
    };
    // Seven ids split into rows of 3, 3 and 1. The leading 7 shows that the order is that of the
    // catalogue and not sorted by id.
    const Case cases[] = {
        {{}, {}},
        {{4}, {{4}}},
        {{1, 2, 3}, {{1, 2, 3}}},
        {{7, 1, 2, 3, 4, 5, 6}, {{7, 1, 2}, {3, 4, 5}, {6}}},
        // Id 0 stands for no course open: such entries get no tile.
        {{0, 1, -3, 2}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        catalogue(c.ids);
        // The menu is never added to a scene here: create alone has to build the rows.
        CourseMenu* menu = keep(CourseMenu::create());
        const auto items = rows(menu);
        // Must stop the case on a mismatch, because the loop below indexes the expected rows by
        // the actual row number.
        ASSERT_EQ(items.size(), c.rows.size());
        for (size_t r = 0; r < items.size(); ++r) {
            // 1500 is three tiles of 500 each; a row with fewer tiles keeps the full width.
            EXPECT_EQ(items[r]->getContentSize(), engine::Size(1500, 400));
            EXPECT_EQ(items[r]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
            std::vector<int> ids;
            for (size_t c2 = 0; c2 < items[r]->getChildren().size(); ++c2) {
                auto* item = dynamic_cast<CourseItem*>(items[r]->getChildren()[c2]);
                ASSERT_NE(item, nullptr);
                ids.push_back(item->getCourseId());
                // Tile centres lie at x 250, 750 and 1250, and 200 is half the row height. A lone
                // tile, such as 6 in the seven-id case, therefore stands at the left and is not
                // centred.
                EXPECT_EQ(item->getPosition(), engine::Vec2(250.0f + 500.0f * static_cast<float>(c2), 200.0f));
            }
            EXPECT_EQ(ids, c.rows[r]);
        }
    }
}

TEST_F(CourseMenuTest, DetailTitleIsTheTwoDigitNumberAndTheCourseName) {
    catalogue({5, 7, 8, 12});
    course(7, {{"courseInfo_en.plist", infoPlist("Seven", "Build seven.")}, {"course_start.png", picture(64, 48)}});
    // Both info files are present and the "_en" one must win, so the title is "12 Twelve" and not
    // "12 Zwölf".
    course(12, {{"courseInfo_en.plist", infoPlist("Twelve")}, {"courseInfo.plist", infoPlist("Zwölf")}});
    // A course without an info file still opens: its title is the number and a space, with an
    // empty description.
    course(5);
    // Valid XML, but the root is an array and not a dictionary. It has to end like a missing file:
    // title "08 " and no name in the info map.
    course(8, {{"courseInfo_en.plist", "<plist><array><string>Eight</string></array></plist>"}});
    const struct {
        int id;
        const char* title;
        const char* desc;
    } cases[] = {{7, "07 Seven", "Build seven."}, {12, "12 Twelve", ""}, {5, "05 ", ""}, {8, "08 ", ""}};
    for (const auto& c : cases) {
        CourseMenu* menu = open();
        openCourse(menu, c.id);
        engine::Node* detail = find(menu, "desNode");
        EXPECT_EQ(text(detail, "name"), c.title) << c.id;
        EXPECT_EQ(text(detail, "desTx"), c.desc) << c.id;
        // The map holds the bare name; the number is added for the title alone. Courses 5 and 8
        // give an empty string here.
        EXPECT_EQ(menu->getCourseInfo().text("name"), c.id == 7 ? "Seven" : c.id == 12 ? "Twelve" : "") << c.id;
        menu->removeFromParent();
    }
}

TEST_F(CourseMenuTest, ViewsFollowTheTilesStartAndReturn) {
    catalogue({1, 2});
    fullCourse(1);
    CourseMenu* menu = open();
    settle();
    // Joins the names of the visible nodes in the fixed order of this list, so that one string
    // comparison covers both what is shown and what is hidden.
    const auto view = [&] {
        std::string seen;
        for (const char* name : {"listView", "desNode", "play", "list", "anime", "program", "build", "share", "return"}) {
            if (shown(menu, name)) seen += std::string(seen.empty() ? "" : " ") + name;
        }
        return seen;
    };
    EXPECT_EQ(view(), "listView list anime program build return");

    // Goes through the real tile button, unlike openCourse, so the link from tile to menu is
    // covered too.
    tap(tile(menu, 1), "btn");
    frames.step(1);
    EXPECT_EQ(menu->getCourseId(), 1);
    EXPECT_EQ(view(), "desNode list return");
    EXPECT_EQ(text(find(menu, "desNode"), "name"), "01 Robot Car");
    EXPECT_EQ(find(find(menu, "desNode"), "icon")->getContentSize(), engine::Size(640, 480));

    tap(menu, "startBtn");
    EXPECT_EQ(view(), "play list return");
    EXPECT_EQ(menu->getStageNum(), 1);
    // The picture numbers don't follow the order of this list: courseProgram takes course_03.png
    // and courseBuild course_02.png.
    const std::pair<const char*, const char*> stages[] = {
        {"courseAnime", "course_01.png"}, {"courseProgram", "course_03.png"}, {"courseBuild", "course_02.png"},
        {"courseShare", "course_04.png"}};
    for (const auto& stage : stages) {
        auto* icon = find<engine::ui::ImageView>(find(menu, stage.first), "icon");
        EXPECT_EQ(icon->getRenderFile(), CourseFolder::path(1, true) + stage.second);
        EXPECT_EQ(icon->getContentSize(), engine::Size(420, 320)) << stage.first;
    }

    // Back to the list: the build and program galleries come back, the animation and share ones
    // stay hidden, and the course folder's names are resolved afresh.
    engine::FileUtils::getInstance()->addSearchResolutionsOrder("somewhere", true);
    tap(menu, "return");
    EXPECT_EQ(view(), "listView list program build return");
    EXPECT_EQ(menu->getCourseId(), 0);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchResolutionsOrder(), std::vector<std::string>{""});
    // Counts the close records so far. Leaving a course must not add one, leaving the menu must
    // add exactly one.
    const auto closes = [] {
        const std::vector<std::string> recorded = analytics();
        return std::count(recorded.begin(), recorded.end(), "recordCountEvent course_close");
    };
    EXPECT_EQ(closes(), 0);
    // The second tap makes sense only if the first one left the menu in the scene.
    ASSERT_EQ(menu->getParent(), scene);

    // With no course open the same button now removes the menu itself and starts the home music.
    tap(menu, "return");
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(closes(), 1);
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().back(), "music " + VoiceManager::getVoiceFile(MUSIC_HOME));
}

TEST_F(CourseMenuTest, CatalogueReplyRebuildsTheHiddenGridAndWritesOnlyTheProgressFile) {
    catalogue({1});
    fullCourse(1);
    // The starting catalogue has one course and the reply brings three, so a row of three tiles
    // proves that the reply has been applied.
    server_->setReply("CourseDownload", "get_course_list",
                      sim::CourseFixture::catalogueReply(sim::CourseFixture::courses(1, 3)));
    CourseMenu* menu = open();
    openCourse(menu, 1);
    // The reply arrives at no fixed frame, so the test waits for its effect. The course was opened
    // before, which makes the rebuild happen behind the detail view.
    ASSERT_TRUE(waitUntil([&] { return rows(menu).size() == 1 && rows(menu)[0]->getChildren().size() == 3; }));
    // The rebuild must not bring the grid back to the front or close the open course.
    EXPECT_TRUE(shown(menu, "desNode"));
    EXPECT_FALSE(shown(menu, "listView"));
    EXPECT_EQ(menu->getCourseId(), 1);
    EXPECT_TRUE(exists(CourseTool::kStageFile));
    // A reply alone doesn't write the catalogue file; in the package test at the end it exists
    // once a course has been downloaded.
    EXPECT_FALSE(exists(CourseTool::kCatalogueFile));
    settle();  // the icons the reply asked for
}

TEST_F(CourseMenuTest, EachCourseShowsItsOwnFilesOfTheSameNames) {
    catalogue({1, 2});
    // Both courses use the same file names, so a stale search path or a picture cached under its
    // bare name would show up as the wrong title or size.
    course(1, {{"courseInfo_en.plist", infoPlist("One")}, {"course_start.png", picture(32, 24)}});
    course(2, {{"courseInfo_en.plist", infoPlist("Two")}, {"course_start.png", picture(16, 12)}});
    CourseMenu* menu = open();
    engine::Node* detail = find(menu, "desNode");
    openCourse(menu, 1);
    EXPECT_EQ(text(detail, "name"), "01 One");
    EXPECT_EQ(find(detail, "icon")->getContentSize(), engine::Size(32, 24));
    tap(menu, "return");
    openCourse(menu, 2);
    EXPECT_EQ(text(detail, "name"), "02 Two");
    EXPECT_EQ(find(detail, "icon")->getContentSize(), engine::Size(16, 12));
    // Opening them again keeps one search path each, the last opened first.
    tap(menu, "return");
    openCourse(menu, 1);
    const auto paths = engine::FileUtils::getInstance()->getSearchPaths();
    // After opening 1, 2 and 1 again the paths are 1, 2, res. Course 1 has to move to the front,
    // or course 2's files of the same names would be found first.
    EXPECT_EQ(paths, (std::vector<std::string>{CourseFolder::path(1, true), CourseFolder::path(2, true), "res"}));
}

TEST_F(CourseMenuTest, ButtonsRecordPlayPromptAndOpenTheirScreens) {
    catalogue({3});
    fullCourse(3);
    // The tables below expect a spoken prompt after the button sound, so voice navigation is
    // turned on first.
    VoiceManager::getInstance()->openVoiceNavigation(true);
    std::vector<std::string> pages;
    CourseScreens* screens = CourseScreens::getInstance();
    // Both openers log their arguments and return a plain node, which is why the stage table
    // expects "Node" on top for build and share.
    screens->setManualOpener([&](int id, const CourseInfoMap& info, bool viewOnly) {
        pages.push_back("manual " + std::to_string(id) + " " + info.text("name") + (viewOnly ? " view-only" : ""));
        return engine::Node::create();
    });
    screens->setShareCardOpener([&](int id, const CourseInfoMap& info) {
        pages.push_back("share " + std::to_string(id) + " " + info.text("name"));
        return engine::Node::create();
    });
    const std::string press = VoiceManager::getVoiceFile(VOICE_KEY_PRESS);
    const std::string close = VoiceManager::getVoiceFile(VOICE_CLOSE);
    const auto prompt = [](const char* key) { return std::string("res/music/") + key + ".mp3"; };
    // The child added last is the top screen. The text of typeid names depends on the platform, so
    // callers search it for the class name instead of comparing it whole.
    const auto topClass = [this] {
        const engine::Node* top = scene->getChildren().back();
        return std::string(typeid(*top).name());
    };
    struct Case {
        const char* button;
        const char* event;  // "" for none
        std::vector<std::string> sounds;
        const char* screen;  // mangled-name part of the class now on top, "" for none
    };
    const Case bar[] = {
        {"list", "recordCountEvent course_book", {press, prompt("book_title")}, "CourseBook"},
        {"anime", "recordCountEvent my_play", {press, prompt("my_anima")}, "MyAnima"},
        {"build", "recordCountEvent my_manual", {press, prompt("my_build")}, "MyDrawing"},
        {"program", "recordCountEvent my_program", {press, prompt("my_programming")}, "MyProgram"},
        {"share", "", {}, "CourseMenu"},
    };
    CourseMenu* menu = open();
    for (const Case& c : bar) {
        // Clears the recorded sounds so that the comparison covers this tap alone. The analytics
        // list is not cleared, hence the count taken next.
        engine::SimpleAudioEngine::getInstance()->reset();
        const size_t before = analytics().size();
        tap(menu, c.button);
        EXPECT_EQ(sounds(), c.sounds) << c.button;
        if (*c.event) {
            ASSERT_EQ(analytics().size(), before + 1) << c.button;
            EXPECT_EQ(analytics().back(), c.event);
        }
        EXPECT_NE(topClass().find(c.screen), std::string::npos) << c.button << " " << topClass();
        // Takes the opened screen away so that the next tap finds the menu on top. When nothing
        // was opened the menu itself is on top and must stay.
        if (scene->getChildren().back() != menu) scene->getChildren().back()->removeFromParent();
    }

    openCourse(menu, 3);
    engine::SimpleAudioEngine::getInstance()->reset();
    tap(menu, "startBtn");
    EXPECT_EQ(analytics().back(), "recordCalculateEvent course_open=3");
    EXPECT_EQ(sounds(), std::vector<std::string>{press});
    // Stage buttons play the close sound before their prompt, where the bar buttons play the key
    // press. The animation stage is silent and opens nothing.
    const Case stages[] = {
        {"courseBuild", "", {close, prompt("course_build")}, "Node"},
        {"courseProgram", "recordCalculateEvent course_program=3", {close, prompt("course_programming")},
         "CourseProgram"},
        {"courseShare", "", {close, prompt("course_share")}, "Node"},
        {"courseAnime", "", {}, "CourseMenu"},
    };
    for (const Case& c : stages) {
        engine::SimpleAudioEngine::getInstance()->reset();
        const size_t before = analytics().size();
        tap(menu, c.button);
        EXPECT_EQ(sounds(), c.sounds) << c.button;
        // Holds for buttons without an event as well: their count must stay the same.
        EXPECT_EQ(analytics().size(), before + (*c.event ? 1 : 0)) << c.button;
        if (*c.event) {
            EXPECT_EQ(analytics().back(), c.event);
        }
        EXPECT_NE(topClass().find(c.screen), std::string::npos) << c.button << " " << topClass();
        if (scene->getChildren().back() != menu) scene->getChildren().back()->removeFromParent();
    }
    // The manual comes first because the build stage is tapped before share, and the missing
    // suffix shows that it was not opened view-only.
    EXPECT_EQ(pages, (std::vector<std::string>{"manual 3 Puppy", "share 3 Puppy"}));
}

TEST_F(CourseMenuTest, EdgeButtonsKeepTheirDistanceFromTheScreenEdges) {
    for (float width : {2048.0f, 2400.0f}) {
        setView(width);
        CourseMenu* menu = keep(CourseMenu::create());
        // Half of what the view is wider than 2048: 0 for 2048 and 176 for 2400. At 2400 the
        // return button thus stands at 90 - 176 = -86.
        const float shift = width * 0.5f - 1024.0f;
        // The hidden search node serves as the reference for the unshifted place of the list
        // button.
        EXPECT_FLOAT_EQ(find(menu, "list")->getPositionX(), find(menu, "search")->getPositionX() + shift) << width;
        EXPECT_FALSE(find(menu, "search")->isVisible());
        EXPECT_FLOAT_EQ(find(menu, "return")->getPositionX(), 90.0f - shift) << width;
    }
}

TEST_F(CourseMenuTest, LateCourseInfoReachesNeitherAClosedCourseNorAGoneMenu) {
    catalogue({1});
    course(1, {{"courseInfo_en.plist", infoPlist("One")}});
    CourseMenu* menu = open();
    menu->setCourseId(1);
    menu->initCourseInfo();
    // No frame has been stepped since the read began, so its result arrives after the course id is
    // back at 0 and has to be dropped.
    tap(menu, "return");  // before the read has come back
    frames.step(1);
    EXPECT_EQ(text(find(menu, "desNode"), "name"), "");
    EXPECT_TRUE(menu->getCourseInfo().empty());

    // Opening the same course again must still work after a dropped read.
    openCourse(menu, 1);
    EXPECT_EQ(text(find(menu, "desNode"), "name"), "01 One");

    // Deliberately not passed to keep: an extra reference would hold the menu alive and the case
    // would test nothing.
    CourseMenu* gone = CourseMenu::create();
    scene->addChild(gone);
    frames.step(1);
    gone->setCourseId(1);
    gone->initCourseInfo();
    gone->removeFromParent();  // the last reference: the menu is destroyed before its read returns
    // There is nothing left to compare. The check is that the pending read comes back without
    // touching the destroyed menu.
    frames.step(2);
}

TEST_F(CourseMenuTest, GuideShowsStepsOneTwoFourFiveThenStoresItsFlag) {
    engine::UserDefault::getInstance()->setBoolForKey("courseGuide", false);
    struct Case {
        std::vector<int> catalogue;
        std::vector<int> steps;
    };
    // Step 2 points at the first tile, so an empty catalogue goes from 1 straight to 4. Step 3
    // appears in neither case.
    const Case cases[] = {{{1, 2}, {1, 2, 4, 5}}, {{}, {1, 4, 5}}};
    for (const Case& c : cases) {
        // Finishing the guide sets the flag, so without this the second case would get no guide.
        engine::UserDefault::getInstance()->setBoolForKey("courseGuide", false);
        catalogue(c.catalogue);
        CourseMenu* menu = open();
        std::vector<int> seen;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            CourseGuide* guide = menu->getGuide();
            ASSERT_NE(guide, nullptr);
            seen.push_back(guide->getStep());
            // The flag stays false until the last step is passed; a guide left halfway would be
            // shown again.
            EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("courseGuide", false));
            if (guide->getStep() == 2) {
                // The hole in the shape of the first tile; no dim over it.
                EXPECT_TRUE(guide->getClipper()->isVisible());
                EXPECT_NE(guide->getClipper()->getStencil(), nullptr);
                EXPECT_FALSE(guide->getChildByName("bg")->isVisible());
                // The tile's position is relative to its row, so the row converts it to world
                // space before the two are compared.
                EXPECT_EQ(guide->getClipper()->getStencil()->getPosition(),
                          rows(menu)[0]->getChildren()[0]->getParent()->convertToWorldSpace(
                              rows(menu)[0]->getChildren()[0]->getPosition()));
            } else {
                EXPECT_FALSE(guide->getClipper()->isVisible());
                EXPECT_TRUE(guide->getChildByName("bg")->isVisible());
                ASSERT_NE(guide->getHighlight(), nullptr);
            }
            tap(guide, "next");
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(menu->getGuide(), nullptr);
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("courseGuide", false));
        menu->removeFromParent();
    }
    // Seen once: never again.
    CourseMenu* again = open();
    EXPECT_EQ(again->getGuide(), nullptr);
}

TEST_F(CourseMenuTest, GuideWidgetsStandWhereTheScreenWidthPutsThem) {
    engine::UserDefault::getInstance()->setBoolForKey("courseGuide", false);
    catalogue({});
    // The width must be set before the menu is created, since the guide places its widgets from
    // it.
    setView(2400);
    CourseMenu* menu = open();
    CourseGuide* guide = menu->getGuide();
    ASSERT_NE(guide, nullptr);
    // The offset is twice the half-width shift: (2400 - 2048) / 2 = 176, doubled to 352.
    EXPECT_FLOAT_EQ(find(guide, "next")->getPositionX(), 1790.0f);  // 1438 + 352, by the right edge
    // The arrow stands 25 left of the highlight of the handbook button.
    EXPECT_FLOAT_EQ(find(guide, "jiantou")->getPositionX(), guide->getHighlight()->getPositionX() - 25.0f);
    EXPECT_EQ(guide->getHighlight()->getPosition(),
              find(menu, "list")->getParent()->convertToWorldSpace(find(menu, "list")->getPosition()));
    // The catalogue is empty, so this single tap leads from step 1 to step 4.
    tap(guide, "next");
    EXPECT_EQ(guide->getStep(), 4);
    EXPECT_FLOAT_EQ(find(guide, "next")->getPositionX(), 991.0f);  // 815 + 176, centred
}

TEST_F(CourseMenuTest, DownloadedPackageUnlocksTheNextTileWithoutARebuild) {
    catalogue({5, 6});
    course(4);
    writeFile("../server/packages/5.zip", sim::CourseFixture::package(5, sim::CourseFixture::Kind::Good));
    CourseMenu* menu = open();
    // Take the tile pointers only after this, because the rebuild replaces the tiles.
    settle();  // the catalogue reply rebuilds the grid
    CourseItem* five = tile(menu, 5);
    CourseItem* six = tile(menu, 6);
    ASSERT_TRUE(five && six);
    EXPECT_TRUE(find(six, "lock")->isVisible());
    tap(five, "down");
    // The open button becomes enabled once the package is installed, so it marks the end of the
    // download.
    ASSERT_TRUE(waitUntil([&] { return find<engine::ui::Button>(five, "btn")->isEnabled(); }));
    // The same pointer as before shows that tile 6 was updated in place; a rebuilt grid would hold
    // a new one.
    EXPECT_EQ(tile(menu, 6), six);
    EXPECT_FALSE(find(six, "lock")->isVisible());
    EXPECT_TRUE(find<engine::ui::Button>(six, "down")->isEnabled());
    // The package has been unpacked into the course's folder and the archive deleted afterwards.
    EXPECT_TRUE(exists("course/base/5/course_a2.png"));
    EXPECT_FALSE(exists("course/base/5.zip"));
    EXPECT_FALSE(CourseManager::getInstance()->getCourseInfo(5).isRefresh);
    EXPECT_TRUE(exists(CourseTool::kCatalogueFile));

    // The course opens, and shows what its package brought.
    tap(five, "btn");
    frames.step(1);
    EXPECT_EQ(text(find(menu, "desNode"), "name"), "05 Forklift");
    EXPECT_EQ(text(find(menu, "desNode"), "desTx"), "Build the Forklift step by step.");
}
