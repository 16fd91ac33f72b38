/*
 * Tests the course store: stage records with share cards, the catalogue, handbook lookups and icon
 * downloads. CourseManager is a singleton, so SetUp empties its lists; a test then fills what it
 * needs, calls an operation and reads back memory, files or the server's request log. Saving is
 * proved by clearing memory and loading again. Icon tests start the server before building
 * addresses from its base URL, and run the main loop while downloads are under way.
 */
#include "net/CourseManager.h"

#include <gtest/gtest.h>

#include "support/MainLoopWaiter.h"
#include "src/net/NetFixture.h"
#include "net/CourseTool.h"

using testsupport::MainLoopWaiter;

namespace {

class CourseManagerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        m_ = CourseManager::getInstance();
        m_->setStageInfoList({});
        m_->setCourseListInfo({});
        m_->setProgramBookList({});
        m_->setElecrtonBookList({});
        m_->setBuildBookList({});
        std::filesystem::create_directories(writable() + "course/courseIcon");
    }

    static CourseListInfo course(int id, float version, const std::string& picture = "") {
        CourseListInfo e;
        e.courseId = id;
        e.version = version;
        e.name = "c" + std::to_string(id);
        e.fillLangNames();
        e.picture = picture;
        // Entries start out marked, so a merge that clears the mark leaves a visible difference.
        e.isRefresh = true;
        return e;
    }

    std::string icon(int id) const { return "course/courseIcon/" + std::to_string(id) + ".png"; }

    size_t iconRequests() const {
        size_t n = 0;
        // The comparison adds 0 or 1 for each logged request. Counting requests and not files
        // makes a repeated download of one icon show up.
        for (const auto& r : server_->requests()) n += r.route.find("courseIcon") != std::string::npos;
        return n;
    }

    // After the expected number of requests the loop runs 100 ms longer, which gives surplus
    // requests time to appear. A failed ASSERT_TRUE ends only this helper, not the test that
    // called it.
    void waitForIcons(size_t count) {
        ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return iconRequests() >= count; }));
        MainLoopWaiter::runFor(std::chrono::milliseconds(100));
    }

    CourseManager* m_ = nullptr;
};

// Holds the awkward inputs for the lookups: an id with leading zeros, one longer than three
// digits, missing sizes, a size given as text, an array entry that is no dictionary, and the id p1
// in two lists.
const char kBook[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>program</key><array>"
    "<dict><key>id</key><string>007</string><key>name</key><string>motor</string><key>size</key><integer>0</integer></dict>"
    "<dict><key>id</key><string>1234</string><key>name</key><string>long</string></dict>"
    "<string>not an item</string></array>"
    "<key>electron</key><array>"
    "<dict><key>id</key><string>p1</string><key>name</key><string>elec</string><key>size</key><integer>2</integer></dict>"
    "</array>"
    "<key>build</key><array>"
    "<dict><key>id</key><string>p1</string><key>name</key><string>build</string></dict>"
    "<dict><key>id</key><string>b2</string><key>name</key><string>beam</string><key>size</key><string>4</string></dict>"
    "</array></dict></plist>";

}  // namespace

TEST_F(CourseManagerTest, UnseenCourseGetsADefaultStage) {
    CourseStageInfo stage = m_->getCourseStage(12);
    EXPECT_EQ(stage.courseId, 12);
    EXPECT_EQ(stage.stage, 0);
    EXPECT_EQ(stage.shareData, CourseShareData());
    EXPECT_EQ(stage.shareData.age, 3);
    EXPECT_EQ(stage.shareData.year, 2017);
    // Looking up an unknown course adds its default record to the list. The second lookup finds
    // that record, so the size stays 1.
    EXPECT_EQ(m_->getStageInfoList().size(), 1u);
    m_->getCourseStage(12);
    EXPECT_EQ(m_->getStageInfoList().size(), 1u);
    // The default record lives in memory only; a lookup writes no file.
    EXPECT_FALSE(exists(CourseTool::kStageFile));
}

TEST_F(CourseManagerTest, SavedShareCardIsStageFourAndWritten) {
    CourseShareData card{"Ann", 1, 8, 1, 30, 2023, 5, 6, "tower"};
    m_->saveEditShare(4, card);
    ASSERT_EQ(m_->getStageInfoList().size(), 1u);
    EXPECT_EQ(m_->getCourseStage(4).stage, 4);
    EXPECT_EQ(m_->getCourseStage(4).shareData, card);
    card.name = "Bo";
    m_->saveEditShare(4, card);
    // Saving again for the same course replaces its record and adds no second one.
    EXPECT_EQ(m_->getStageInfoList().size(), 1u);

    // With memory emptied, the card can only come back from the file that saveEditShare wrote.
    m_->setStageInfoList({});
    CourseTool::initCourseInfo();
    ASSERT_EQ(m_->getStageInfoList().size(), 1u);
    EXPECT_EQ(m_->getCourseStage(4).shareData, card);  // the age survives the restart too
}

TEST_F(CourseManagerTest, HandbookLookups) {
    writeFile(top_ / "handbook.plist", kBook);
    m_->loadCourseBook((top_ / "handbook.plist").string());
    // The array has three entries, but the plain string is skipped.
    EXPECT_EQ(m_->getProgramBookList().size(), 2u);
    // p1 is in both the electron and the build list, and the electron entry wins.
    EXPECT_EQ(m_->getCourseBookItem("p1").name, "elec");
    EXPECT_EQ(m_->getCourseBookItem("p1").size, 2);
    EXPECT_EQ(m_->getCourseBookItem("b2").name, "beam");
    EXPECT_EQ(m_->getCourseBookItem("b2").size, 0);  // a text size is no size
    // A failed lookup by text returns an item that carries the requested id and has no name.
    EXPECT_EQ(m_->getCourseBookItem("007"), (CourseBookItemInfo{"007", "", 0}));  // not in the programming list
    // The number is padded to three digits, so 7 finds "007", while 1234 is already longer and is
    // matched as it is. An unknown number gives a wholly default item.
    EXPECT_EQ(m_->getProgramBookItem(7).name, "motor");
    EXPECT_EQ(m_->getProgramBookItem(1234).name, "long");
    EXPECT_EQ(m_->getProgramBookItem(8), CourseBookItemInfo());

    m_->loadCourseBook((top_ / "missing.plist").string());
    // A file that cannot be loaded leaves the earlier lists in place.
    EXPECT_EQ(m_->getProgramBookList().size(), 2u);
}

TEST_F(CourseManagerTest, CourseInfoLookupAndDefault) {
    m_->setCourseListInfo({course(1, 1.0f), course(2, 2.0f)});
    EXPECT_EQ(m_->getCourseInfo(2), course(2, 2.0f));
    CourseListInfo none = m_->getCourseInfo(3);
    EXPECT_EQ(none, CourseListInfo());
    // An id of -1 lets a caller tell an unknown course from a real one.
    EXPECT_EQ(none.courseId, -1);
}

TEST_F(CourseManagerTest, ChangeRefreshWritesTheCatalogueOnlyForAKnownCourse) {
    m_->setCourseListInfo({course(1, 1.0f)});
    m_->changeRefreshCourse(9);
    // Course 9 is not in the catalogue, so nothing changes and no file is written.
    EXPECT_FALSE(exists(CourseTool::kCatalogueFile));
    m_->changeRefreshCourse(1);
    EXPECT_FALSE(m_->getCourseInfo(1).isRefresh);
    // Emptying the list makes the file the only source of the cleared mark checked below.
    m_->setCourseListInfo({});
    CourseTool::initCourseListInfo();
    ASSERT_EQ(m_->getCourseListInfo().size(), 1u);
    EXPECT_FALSE(m_->getCourseListInfo()[0].isRefresh);
}

TEST_F(CourseManagerTest, MergeAgainstAnEmptyCatalogueKeepsEveryRefreshMark) {
    startServer();
    std::vector<CourseListInfo> fresh = {course(1, 1.0f, server_->baseUrl() + "courseIcon/1.png"),
                                         course(2, 1.0f, server_->baseUrl() + "courseIcon/2.png")};
    // The files must be on the server before the merge, because the merge itself starts the
    // downloads.
    writeFile(dataDir() + "/files/courseIcon/1.png", "icon-1");
    writeFile(dataDir() + "/files/courseIcon/2.png", "icon-2");
    m_->checkCourseListInfo(fresh);
    // With no older entry to compare against, each course counts as new and keeps its mark.
    for (const CourseListInfo& e : m_->getCourseListInfo()) EXPECT_TRUE(e.isRefresh);
    waitForIcons(2);
    // A logged request does not mean the file is saved yet, so the icons are waited for
    // separately.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists(icon(1)) && exists(icon(2)); }));
    EXPECT_EQ(readFile(writable() + icon(1)), "icon-1");
    // The merge updates the catalogue in memory only.
    EXPECT_FALSE(exists(CourseTool::kCatalogueFile));
}

TEST_F(CourseManagerTest, MergeOfAnUnchangedListClearsMarksAndKeepsIcons) {
    startServer();
    m_->setCourseListInfo({course(1, 1.5f), course(2, 1.0f)});
    writeFile(writable() + icon(1), "old-1");
    writeFile(writable() + icon(2), "old-2");
    std::vector<CourseListInfo> fresh = {course(1, 1.5f), course(2, 1.0f)};
    m_->checkCourseListInfo(fresh);
    for (const CourseListInfo& e : m_->getCourseListInfo()) EXPECT_FALSE(e.isRefresh);
    // Gives an unwanted download time to reach the server; without it a count of 0 would prove
    // little.
    MainLoopWaiter::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(iconRequests(), 0u);
    EXPECT_EQ(readFile(writable() + icon(1)), "old-1");
}

TEST_F(CourseManagerTest, NewVersionDropsTheIconAndFetchesItFromTheNewAddress) {
    startServer();
    writeFile(dataDir() + "/files/courseIcon/new1.png", "new-1");
    m_->setCourseListInfo({course(1, 1.0f), course(5, 1.0f)});
    writeFile(writable() + icon(1), "old-1");
    writeFile(writable() + icon(5), "old-5");
    // The address ends in new1.png, yet the icon is saved as 1.png: the local name comes from the
    // course id.
    std::vector<CourseListInfo> fresh = {course(1, 1.1f, server_->baseUrl() + "courseIcon/new1.png")};
    m_->checkCourseListInfo(fresh);
    ASSERT_EQ(m_->getCourseListInfo().size(), 1u);  // course 5 dropped out
    EXPECT_TRUE(m_->getCourseInfo(1).isRefresh);
    // This wait works only because the merge removes the old icon first. Otherwise the file would
    // exist at once and still hold "old-1".
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists(icon(1)); }));
    EXPECT_EQ(readFile(writable() + icon(1)), "new-1");
    EXPECT_EQ(readFile(writable() + icon(5)), "old-5");  // left alone
}

TEST_F(CourseManagerTest, SecondListIsComparedWithTheFirst) {
    m_->setCourseListInfo({course(1, 1.0f)});
    writeFile(writable() + icon(1), "i");
    startServer();
    std::vector<CourseListInfo> first = {course(1, 2.0f)};
    m_->checkCourseListInfo(first);
    EXPECT_TRUE(m_->getCourseInfo(1).isRefresh);
    // The first merge goes from 1.0 to 2.0 and leaves the mark. This one compares 2.0 with 2.0 and
    // clears it, which shows that the first result became the new baseline.
    std::vector<CourseListInfo> second = {course(1, 2.0f)};
    m_->checkCourseListInfo(second);
    EXPECT_FALSE(m_->getCourseInfo(1).isRefresh);
}

TEST_F(CourseManagerTest, IconDownloadRemovesALeftoverAndIsNotStartedTwice) {
    startServer();
    writeFile(dataDir() + "/files/courseIcon/3.png", "icon-3");
    // The stall keeps the first download unfinished while the second call is made.
    server_->setFileFault("/courseIcon/3.png", sim::ServerFault::stall(300));
    writeFile(writable() + icon(3) + ".tmp", "partial");
    const std::string url = server_->baseUrl() + "courseIcon/3.png";
    m_->downItemIcon(3, url);
    // The new download may already have created its own file under this name, so only the old
    // content is ruled out.
    EXPECT_FALSE(exists(icon(3) + ".tmp") && readFile(writable() + icon(3) + ".tmp") == "partial");
    m_->downItemIcon(3, url);  // still running: no second download into the same file
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists(icon(3)); }));
    EXPECT_EQ(readFile(writable() + icon(3)), "icon-3");
    EXPECT_EQ(iconRequests(), 1u);
    m_->downItemIcon(3, url);  // there now: nothing to do
    MainLoopWaiter::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(iconRequests(), 1u);
}

TEST_F(CourseManagerTest, FailedIconIsTriedAgainByTheNextList) {
    startServer();
    const std::string url = server_->baseUrl() + "courseIcon/4.png";
    m_->downItemIcon(4, url);  // 404: nothing there yet
    // Waits for the request and not for a file, since a 404 never produces one.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return iconRequests() == 1; }));
    // Lets the failure arrive. While the first download still counts as running, the second call
    // would start nothing.
    MainLoopWaiter::runFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(exists(icon(4)));
    writeFile(dataDir() + "/files/courseIcon/4.png", "icon-4");
    m_->downItemIcon(4, url);
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return exists(icon(4)); }));
}

TEST_F(CourseManagerTest, InitLoadsTheStoreFilesAndTheShippedHandbook) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
    // The search path is relative to the resource root set above, so the two together lead to the
    // shipped files.
    files->setSearchPaths({"res"});
    // The names expected below are English, so they depend on this language setting.
    CommonManager::getInstance()->language = 2;
    CourseStageInfo stage;
    stage.courseId = 2;
    m_->setStageInfoList({stage});
    m_->setCourseListInfo({course(2, 1.0f)});
    CourseTool::saveCourseInfo();
    CourseTool::saveCourseListInfo();
    // Both lists were saved just above; clearing them leaves init to bring them back from the
    // files.
    m_->setStageInfoList({});
    m_->setCourseListInfo({});

    EXPECT_TRUE(m_->init());
    EXPECT_EQ(m_->getStageInfoList().size(), 1u);
    EXPECT_EQ(m_->getCourseListInfo().size(), 1u);
    EXPECT_EQ(m_->getProgramBookItem(9).name, "Motor speed");
    EXPECT_EQ(m_->getCourseBookItem("m01").name, "Motor");
    EXPECT_FALSE(m_->getBuildBookList().empty());
    // FileUtils is shared as well, so the root and search paths set here must not reach the next
    // test.
    files->reset();
}

TEST_F(CourseManagerTest, EveryLanguageShipsAHandbookWithThreeDigitProgramIds) {
    for (const char* suffix : {"", "_hk", "_en", "_ru", "_sp"}) {
        // A failed load keeps the old lists, so without this clearing a missing language file
        // would pass on the previous language's entries.
        m_->setProgramBookList({});
        m_->setElecrtonBookList({});
        m_->setBuildBookList({});
        m_->loadCourseBook(std::string(ORRIN_RES_DIR) + "/data/handbook" + suffix + ".plist");
        EXPECT_FALSE(m_->getProgramBookList().empty()) << suffix;
        EXPECT_FALSE(m_->getElecrtonBookList().empty()) << suffix;
        EXPECT_FALSE(m_->getBuildBookList().empty()) << suffix;
        for (const CourseBookItemInfo& item : m_->getProgramBookList()) {
            // Lookups by number pad to three digits, so an id such as "9" would not be found by
            // getProgramBookItem(9).
            EXPECT_EQ(item.id.size(), 3u) << suffix;
            EXPECT_FALSE(item.name.empty()) << suffix;
        }
    }
}
