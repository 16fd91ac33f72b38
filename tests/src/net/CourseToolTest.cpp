/*
 * Saves and loads the two property-list stores of CourseTool, the stage list and the course
 * catalogue, and compares what CourseManager holds before and after. CourseManager is the
 * singleton that the save calls read from and the load calls write to, so the tests fill or empty
 * it around each call. Hand-written plist text stands in for files that are cut off, mistyped or
 * partly unknown. Loading the stage file replaces the list in memory, whereas loading the
 * catalogue appends to it, and several tests rest on that difference.
 */
#include "net/CourseTool.h"

#include <gtest/gtest.h>

#include "src/net/NetFixture.h"
#include "engine/platform/FileUtils.h"
#include "net/CourseManager.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class CourseToolTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The manager outlives a test, so both lists are emptied here. A leftover catalogue entry
        // would add to every later count, because loading appends.
        CourseManager* m = CourseManager::getInstance();
        m->setStageInfoList({});
        m->setCourseListInfo({});
    }

    // Builds an entry whose fields vary with the id, so that values swapped between entries show
    // in a comparison. Id 1 gives isProgram true and isRefresh false, id 2 gives false for both,
    // and id 3 gives true for both.
    static CourseListInfo entry(int id, float version, const std::string& name) {
        CourseListInfo e;
        e.courseId = id;
        e.isProgram = id % 2 == 1;
        e.version = version;
        e.name = name;
        e.hk_name = name + "-hk";
        e.en_name = name + "-en";
        e.ru_name = name + "-ru";
        e.sp_name = name + "-sp";
        // Comes after the five names are set, because langNames is filled from them.
        // CatalogueRoundTrip expects the order plain, -hk, -en, -ru, -sp.
        e.fillLangNames();
        e.picture = "http://b/p/" + std::to_string(id) + ".png";
        e.isRefresh = id % 3 == 0;
        return e;
    }

    void writeStageFile(const std::string& text) { writeFile(CourseTool::stageFilePath(), text); }
    void writeCatalogueFile(const std::string& text) { writeFile(CourseTool::catalogueFilePath(), text); }
};

// Head and tail leave out the root element, so a test can choose an array or a dict, or drop the
// tail to get a file that is cut off.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
const char kTail[] = "</plist>";

}  // namespace

TEST_F(CourseToolTest, StageFileRoundTripKeepsEveryCardField) {
    CourseStageInfo a;
    a.courseId = 3;
    a.stage = 4;
    // The date and the 45 minutes differ from what an unset record holds, so a member lost on the
    // way cannot pass as its default.
    a.shareData = {"Ann", 1, 9, 2, 45, 2024, 12, 31, "first build"};
    CourseStageInfo b;
    // Record b keeps its defaults apart from the id, so a record without any share data of its own
    // must survive as well.
    b.courseId = 8;
    CourseManager::getInstance()->setStageInfoList({a, b});
    CourseTool::saveCourseInfo();

    // With the list emptied in between, the comparison below can succeed only through the file.
    CourseManager::getInstance()->setStageInfoList({});
    CourseTool::initCourseInfo();
    EXPECT_EQ(CourseManager::getInstance()->getStageInfoList(), (std::vector<CourseStageInfo>{a, b}));
}

TEST_F(CourseToolTest, StageFileUsesTheStoreKeys) {
    CourseStageInfo a;
    a.courseId = 3;
    a.stage = 4;
    a.shareData.hours = 2;
    a.shareData.minutes = 45;
    CourseManager::getInstance()->setStageInfoList({a});
    CourseTool::saveCourseInfo();
    // The file is read directly and not through initCourseInfo, because a round trip would still
    // pass if writer and reader changed a key together. The spellings belong to the format: hours
    // 2 lies under "hourse" and minutes 45 under "sec".
    ValueVector root = FileUtils::getInstance()->getValueVectorFromFile(CourseTool::stageFilePath());
    ASSERT_EQ(root.size(), 1u);
    const ValueMap& element = root[0].asValueMap();
    EXPECT_EQ(element.at("id"), Value(3));
    EXPECT_EQ(element.at("stage"), Value(4));
    const ValueMap& data = element.at("data").asValueMap();
    EXPECT_EQ(data.at("hourse"), Value(2));
    EXPECT_EQ(data.at("sec"), Value(45));
    // Most of these members were left at their defaults, and they must be written all the same, so
    // just their presence is checked.
    for (const char* key : {"name", "sex", "year", "month", "day", "desc", "age"}) EXPECT_EQ(data.count(key), 1u) << key;
}

TEST_F(CourseToolTest, EmptyStageListWritesAnEmptyArray) {
    CourseTool::saveCourseInfo();
    ASSERT_TRUE(exists(CourseTool::kStageFile));
    // The search text has no closing bracket, so it matches both the short form of an empty array
    // and an opening tag with a separate end tag.
    EXPECT_NE(readFile(CourseTool::stageFilePath()).find("<array"), std::string::npos);
    CourseStageInfo a;
    // One record is put in memory first. The empty result then shows that loading an empty array
    // replaces the list and does not leave it as it was.
    CourseManager::getInstance()->setStageInfoList({a});
    CourseTool::initCourseInfo();
    EXPECT_TRUE(CourseManager::getInstance()->getStageInfoList().empty());
}

TEST_F(CourseToolTest, StageFileWithoutAgeReadsTheDefaultAge) {
    // The record names only three share members. The rest must come out as age 3 and the date
    // 2017-1-1, which are the defaults for anything absent from the file.
    writeStageFile(std::string(kHead) +
                   "<array><dict><key>id</key><integer>5</integer><key>stage</key><integer>4</integer>"
                   "<key>data</key><dict><key>name</key><string>Bo</string><key>hourse</key><integer>1</integer>"
                   "<key>sec</key><integer>20</integer></dict></dict></array>" + kTail);
    CourseTool::initCourseInfo();
    auto list = CourseManager::getInstance()->getStageInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].courseId, 5);
    EXPECT_EQ(list[0].shareData.name, "Bo");
    EXPECT_EQ(list[0].shareData.hours, 1);
    EXPECT_EQ(list[0].shareData.minutes, 20);
    EXPECT_EQ(list[0].shareData.age, 3);
    EXPECT_EQ(list[0].shareData.year, 2017);
    EXPECT_EQ(list[0].shareData.month, 1);
    EXPECT_EQ(list[0].shareData.day, 1);
}

TEST_F(CourseToolTest, MalformedStageFilesReadWithoutGuessing) {
    // An empty body means that no file is written at all, and records is the number of stage
    // records expected after loading. A wrong type is not converted: the real 4.5 does not become
    // stage 4, and the string "1999" does not become a year.
    struct Case {
        const char* what;
        std::string body;
        size_t records;
    } cases[] = {
        {"missing file", "", 0},
        {"not xml", "garbage <<<", 0},
        {"truncated", std::string(kHead) + "<array><dict><key>id</key><integer>5", 0},
        {"dict root", std::string(kHead) + "<dict><key>id</key><integer>5</integer></dict>" + kTail, 0},
        {"non-dict elements", std::string(kHead) + "<array><string>x</string><integer>3</integer><array/></array>" + kTail, 0},
        {"data not a dict", std::string(kHead) + "<array><dict><key>id</key><integer>5</integer><key>data</key>"
                            "<string>x</string></dict></array>" + kTail, 1},
        {"mistyped members", std::string(kHead) + "<array><dict><key>id</key><string>5</string><key>stage</key>"
                             "<real>4.5</real><key>data</key><dict><key>name</key><integer>7</integer><key>year</key>"
                             "<string>1999</string><key>sex</key><true/></dict></dict></array>" + kTail, 1},
    };
    for (const Case& c : cases) {
        // Each case starts without the file of the case before it, which the missing-file case
        // depends on.
        FileUtils::getInstance()->removeFile(CourseTool::stageFilePath());
        if (!c.body.empty()) writeStageFile(c.body);
        // One default record is seeded, so an expected count of 0 proves that a file that cannot
        // be read still empties the list.
        CourseManager::getInstance()->setStageInfoList({CourseStageInfo()});
        CourseTool::initCourseInfo();
        auto list = CourseManager::getInstance()->getStageInfoList();
        ASSERT_EQ(list.size(), c.records) << c.what;
        // The courseId is not compared here, as the record in "data not a dict" has a readable id
        // of 5.
        for (const CourseStageInfo& s : list) {
            // Whatever was mistyped or missing has its default.
            EXPECT_EQ(s.stage, 0) << c.what;
            EXPECT_EQ(s.shareData, CourseShareData()) << c.what;
        }
    }
}

TEST_F(CourseToolTest, CatalogueRoundTrip) {
    std::vector<CourseListInfo> catalogue = {entry(1, 1.1f, "a"), entry(2, 0.0f, ""), entry(3, 12.25f, "c")};
    CourseManager::getInstance()->setCourseListInfo(catalogue);
    CourseTool::saveCourseListInfo();
    CourseManager::getInstance()->setCourseListInfo({});
    CourseTool::initCourseListInfo();
    auto read = CourseManager::getInstance()->getCourseListInfo();
    EXPECT_EQ(read, catalogue);
    // 1.1 has no exact binary form, so the number written to the file must carry enough digits to
    // come back as the same float.
    EXPECT_EQ(read[0].version, static_cast<float>(1.1));
    EXPECT_EQ(read[0].langNames, (std::array<std::string, 5>{"a", "a-hk", "a-en", "a-ru", "a-sp"}));
}

TEST_F(CourseToolTest, ReadingTheCatalogueTwiceAppendsTwice) {
    // One entry in memory plus one from each of the two loads makes 3. A caller that wants just
    // the file's content has to empty the catalogue first, as CatalogueRoundTrip does.
    CourseManager::getInstance()->setCourseListInfo({entry(1, 1.0f, "a")});
    CourseTool::saveCourseListInfo();
    CourseTool::initCourseListInfo();
    CourseTool::initCourseListInfo();
    EXPECT_EQ(CourseManager::getInstance()->getCourseListInfo().size(), 3u);
}

TEST_F(CourseToolTest, MissingCatalogueFileLeavesTheCatalogue) {
    CourseManager::getInstance()->setCourseListInfo({entry(1, 1.0f, "a")});
    // Nothing is appended and nothing is removed. A missing stage file behaves differently, since
    // it empties its list.
    CourseTool::initCourseListInfo();
    EXPECT_EQ(CourseManager::getInstance()->getCourseListInfo().size(), 1u);
}

TEST_F(CourseToolTest, MalformedCatalogueEntriesReadAsDefaults) {
    // The bare string is dropped, but a dict counts as an entry even when each of its members has
    // the wrong type. That includes the integer 1 for isProgram, which is not taken as true.
    writeCatalogueFile(std::string(kHead) +
                       "<array><string>skipped</string>"
                       "<dict><key>courseId</key><string>4</string><key>isProgram</key><integer>1</integer>"
                       "<key>version</key><string>1.5</string><key>name</key><integer>3</integer>"
                       "<key>isRefresh</key><string>true</string></dict>"
                       "<dict><key>courseId</key><integer>9</integer><key>version</key><integer>2</integer></dict>"
                       "</array>" + kTail);
    CourseTool::initCourseListInfo();
    auto read = CourseManager::getInstance()->getCourseListInfo();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], CourseListInfo());
    EXPECT_EQ(read[1].courseId, 9);
    // An integer is accepted where a float is wanted, while the string "1.5" in the entry before
    // it was not.
    EXPECT_EQ(read[1].version, 2.0f);
}

// A store file that did not read was written over by the next save; now it is kept aside first.
TEST_F(CourseToolTest, StoreFilesThatDoNotReadAreKeptAsideBeforeTheNextSave) {
    // The text stops inside a dict, right after a key. The catalogue gets a few more bytes, so the
    // two copies kept aside can be told apart.
    const std::string cut = std::string(kHead) + "<array><dict><key>id</key><integer>5</integer><key>stage</key>";
    writeStageFile(cut);
    writeCatalogueFile(cut + "<integer>4");
    CourseTool::initCourseInfo();
    CourseTool::initCourseListInfo();
    EXPECT_TRUE(CourseManager::getInstance()->getStageInfoList().empty());
    EXPECT_TRUE(CourseManager::getInstance()->getCourseListInfo().empty());
    CourseManager::getInstance()->setCourseListInfo({entry(1, 1.0f, "a")});
    CourseTool::saveCourseInfo();
    CourseTool::saveCourseListInfo();
    // The copy must hold the unread bytes exactly, under the store's own path with ".unreadable"
    // added.
    EXPECT_EQ(readFile(CourseTool::stageFilePath() + ".unreadable"), cut);
    EXPECT_EQ(readFile(CourseTool::catalogueFilePath() + ".unreadable"), cut + "<integer>4");
}

TEST_F(CourseToolTest, ABadEntryOfAStoreFileCostsOnlyItself) {
    // The second dict has a readable id but an unknown tag as its stage, so id 9 is kept and its
    // stage falls back to 0. The unknown element directly in the array yields no record, which
    // leaves two.
    const std::string stages = std::string(kHead) +
                               "<array><dict><key>id</key><integer>3</integer><key>stage</key><integer>4</integer></dict>"
                               "<dict><key>id</key><integer>9</integer><key>stage</key><mystery/></dict>"
                               "<unknown/></array>" + kTail;
    writeStageFile(stages);
    CourseTool::initCourseInfo();
    auto list = CourseManager::getInstance()->getStageInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].courseId, 3);
    EXPECT_EQ(list[0].stage, 4);
    EXPECT_EQ(list[1].courseId, 9);
    EXPECT_EQ(list[1].stage, 0);
    // No save has run at this point, so the load itself made the copy. It holds the whole original
    // text, including the parts that were dropped.
    EXPECT_EQ(readFile(CourseTool::stageFilePath() + ".unreadable"), stages);
    // What read is the file again at once.
    CourseTool::initCourseInfo();
    EXPECT_EQ(CourseManager::getInstance()->getStageInfoList(), list);
}
