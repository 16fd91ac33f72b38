/*
 * Checks the list of finished works and the editor opened from it, from files on disk to the text
 * on screen. The list depends on two things that catalogue() prepares: course entries in
 * CourseManager and a folder for each downloaded course. Saved cards come from CourseManager too,
 * so tests fill all of this first, then open the list or editor and act on it by taps.
 */
#include <string>
#include <vector>

#include "course/MyShare.h"
#include "course/AgeChoice.h"
#include "course/MyShareItem.h"
#include "course/ShareEdit.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "tests/src/course/ShareCardFixture.h"
#include "ui/ShareChoice.h"

using sim::PngFiles;

namespace {

class WorksListTest : public ShareCardFixture {
protected:
    // Catalogue courses 1..count; those in `downloaded` get a folder with a picture and info plist.
    void catalogue(int count, const std::vector<int>& downloaded) {
        std::vector<CourseListInfo> list;
        for (int id = 1; id <= count; ++id) {
            CourseListInfo info;
            info.courseId = id;
            // The tests expect this Chinese name on screen, so it has to differ from the English
            // one below.
            info.name = "课程" + std::to_string(id);
            info.en_name = "Course " + std::to_string(id);
            list.push_back(info);
        }
        CourseManager::getInstance()->setCourseListInfo(list);
        // The ids need not lie within 1..count; one case uses that to make a folder for an unknown
        // course.
        for (int id : downloaded) {
            const std::string folder = writable() + "course/base/" + std::to_string(id) + "/";
            std::filesystem::create_directories(folder);
            PngFiles::write(folder + "course_a4.png", 200, 150);
            // The plist says "Own 12" where the catalogue says "课程12", which lets a test tell the
            // source of a displayed name.
            std::ofstream(folder + "courseInfo.plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>name</key><string>Own "
                << id << "</string></dict></plist>\n";
        }
    }
    MyShare* openList() {
        MyShare* list = keep(MyShare::create());
        EXPECT_NE(list, nullptr);
        scene->addChild(list);
        frames.step();  // the list lays its rows out
        return list;
    }
    static engine::ui::ListView* rows(MyShare* list) {
        return dynamic_cast<engine::ui::ListView*>(KelTool::getNodeByName("list", list));
    }
};

}  // namespace

TEST_F(WorksListTest, ListsDownloadedCoursesThreeToARow) {
    struct Case {
        int catalogue;
        std::vector<int> downloaded;
        std::vector<std::vector<int>> rows;  // course ids per row
    };
    // Rows fill in id order and the last one may be short: seven downloads give rows of 3, 3 and
    // 1.
    const Case cases[] = {
        {3, {}, {}},
        {5, {1, 2, 4, 5}, {{1, 2, 4}, {5}}},
        {9, {1, 2, 3, 4, 5, 6, 7}, {{1, 2, 3}, {4, 5, 6}, {7}}},
        {2, {2, 3}, {{2}}},  // a folder of a course outside the catalogue does not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        // Folders left by the previous case would be listed again, because a course's folder is
        // what makes it appear.
        std::filesystem::remove_all(writable() + "course");
        catalogue(c.catalogue, c.downloaded);
        storeCard(3, 4, {});  // a saved card without a folder is left out
        MyShare* list = openList();
        EXPECT_EQ(text(list, "title"), "My works");
        // Stops the test on a wrong row count, since the loop below indexes rows by the expected
        // number.
        ASSERT_EQ(rows(list)->getItemCount(), c.rows.size());
        for (size_t r = 0; r < c.rows.size(); ++r) {
            engine::ui::Widget* row = rows(list)->getItem(static_cast<int>(r));
            EXPECT_EQ(row->getContentSize(), engine::Size(1920, 500));
            ASSERT_EQ(row->getChildrenCount(), c.rows[r].size());
            for (size_t i = 0; i < c.rows[r].size(); ++i) {
                auto* item = dynamic_cast<MyShareItem*>(row->getChildren()[i]);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->getCourseId(), c.rows[r][i]);
                // The column follows from the place in the row, not from the course id.
                EXPECT_EQ(item->getPosition(), engine::Vec2(MyShare::kColumns[i], MyShare::kItemY));
            }
        }
        list->removeFromParent();
    }
}

TEST_F(WorksListTest, AnItemShowsItsCourseAndOpensItsCardInTheOlderEditor) {
    catalogue(12, {3, 12});
    CourseShareData card;
    card.name = "Mia";
    card.hours = 2;
    card.minutes = 30;
    // A stored stage of 4 is what makes the editor offer "share" in place of "finish" further
    // down.
    storeCard(12, 4, card);
    // A broken picture of course 3 leaves its icon empty and lists it all the same.
    std::ofstream(writable() + "course/base/3/course_a4.png", std::ios::trunc) << "broken";
    // Starts from a filled resolution order, so that the item's emptying of it can be seen later.
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({"hd/"});
    MyShare* list = openList();
    auto* row = rows(list)->getItem(0);
    auto* first = dynamic_cast<MyShareItem*>(row->getChildren()[0]);
    auto* second = dynamic_cast<MyShareItem*>(row->getChildren()[1]);
    // Numbers are padded to two digits, so 3 becomes "03" and 12 stays as it is.
    EXPECT_EQ(text(first, "num"), "03");
    EXPECT_EQ(text(second, "num"), "12");
    EXPECT_EQ(text(second, "name"), "课程12");
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(KelTool::getNodeByName("icon", second))->getRenderFile(),
              writable() + "course/base/12/course_a4.png");

    tap(second, "btn");
    ShareEdit* editor = popUp<ShareEdit>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getCourseId(), 12);
    auto* files = engine::FileUtils::getInstance();
    // The item emptied the resolution order and put its folder first; the editor put its own before.
    EXPECT_EQ(files->getSearchPaths().at(0), writable() + "course/base/12");
    // Both entries lead to the same folder, but their text differs in the slashes; the comparison
    // is of the exact strings.
    EXPECT_EQ(files->getSearchPaths().at(1), writable() + "/course/base/12/");
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{writable() + "course/base/12/", ""}));
    EXPECT_EQ(text(editor, "maintitle"), "My works");
    EXPECT_EQ(text(editor, "title"), "课程12");  // the catalogue's name, not the plist's
    EXPECT_EQ(editor->getCourseInfo().at("name").asString(), "Own 12");
    EXPECT_EQ(text(editor, "name"), "Mia");
    EXPECT_FALSE(shown(editor, "finish"));
    EXPECT_TRUE(shown(editor, "share"));
    EXPECT_EQ(KelTool::getNodeByName("last", editor), nullptr);

    // Sharing makes no capture and names the catalogue course.
    tap(editor, "share");
    ShareChoice* chooser = popUp<ShareChoice>();
    ASSERT_NE(chooser, nullptr);
    // rfind with start position 0 can match only at the beginning, so this tests the prefix and
    // leaves the rest of the text open.
    EXPECT_EQ(chooser->getContentString().rfind("我用Pemra智能积木搭建完成了课程12，耗时2小时30分钟", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(writable() + "1.png"));
}

TEST_F(WorksListTest, TheEditorKeepsTheStoredCardUntilFinish) {
    catalogue(2, {1});
    // A broken info plist gives an empty map; a course outside the catalogue an empty title.
    std::ofstream(writable() + "course/base/1/courseInfo.plist", std::ios::trunc) << "<plist><dict><key>";
    // Course 1 is in the catalogue and has the broken plist; course 9 has neither a catalogue
    // entry nor a folder.
    for (int id : {1, 9}) {
        SCOPED_TRACE(id);
        ShareEdit* editor = keep(ShareEdit::create());
        ASSERT_NE(editor, nullptr);
        editor->initOther(id);
        scene->addChild(editor);
        EXPECT_TRUE(editor->getCourseInfo().empty());
        EXPECT_EQ(text(editor, "title"), id == 1 ? "课程1" : "");
        EXPECT_EQ(text(editor, "name"), "填写姓名");
        EXPECT_TRUE(shown(editor, "finish"));
        tap(editor, "ageEdit");
        tap(popUp<AgeChoice>(), "ok");
        tap(editor, "return");
        EXPECT_EQ(editor->getParent(), nullptr);
        // Confirming an age changes only the open editor. Leaving by "return" stores nothing, so
        // the lookup still gives stage 0.
        EXPECT_EQ(CourseManager::getInstance()->getCourseStage(id).stage, 0);
    }
    ShareEdit* editor = keep(ShareEdit::create());
    editor->initOther(1);
    scene->addChild(editor);
    tap(editor, "finish");
    EXPECT_EQ(CourseManager::getInstance()->getCourseStage(1).stage, 4);
    // The name field shows a prompt while no name is set, and "finish" stores the empty name, not
    // that prompt.
    EXPECT_EQ(CourseManager::getInstance()->getCourseStage(1).shareData.name, "");
}
