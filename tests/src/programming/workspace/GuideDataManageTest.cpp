/*
 * Covers how the tutorial steps of a course are read from JSON and handed out. install() writes a
 * file at the path that queryArchive() looks up by course number; queryArchive() then replaces the
 * manager's list, which getGuideData() and getGuideList() return. The parsing rules are tested
 * through readSteps(), which takes the text directly. Input of the wrong shape gives no steps, and
 * a wrong member falls back to its default.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "programming/workspace/GuideDataManage.h"
#include "src/programming/ProgrammingFixture.h"

namespace {

class GuideDataManageTest : public ProgrammingFixture {
protected:
    static std::string fixture(const std::string& name) {
        // Binary mode keeps the bytes as they are. A fixture that cannot be opened comes back as
        // an empty string, which holds no steps, so the caller's check on ids or size is what
        // fails.
        std::ifstream in(std::string(ORRIN_FIXTURES_DIR) + "/programming/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void install(int course, const std::string& text) { writeFile(GuideDataManage::guidePath(course), text); }
    static std::vector<int> ids(const std::vector<GuideDataBase>& steps) {
        std::vector<int> out;
        for (const GuideDataBase& s : steps) out.push_back(s.id);
        return out;
    }
    static std::vector<GuideDataBase> read(const std::string& text) {
        return GuideDataManage::readSteps(text.data(), text.size());
    }
};

TEST_F(GuideDataManageTest, ACourseTutorialIsReadStepByStepInFileOrder) {
    install(4, fixture("pro_guide_course.json"));
    EXPECT_EQ(GuideDataManage::guidePath(4),
              engine::FileUtils::getInstance()->getWritablePath() + "course/base/4/pro_guide.json");
    GuideDataManage* data = GuideDataManage::getInstance();
    data->queryArchive(4);
    const std::vector<GuideDataBase> steps = data->getGuideData();
    // The ids come in file order, with 15 after 20: nothing sorts them.
    ASSERT_EQ(ids(steps), (std::vector<int>{10, 20, 15, 99}));
    EXPECT_EQ(steps[0].type, 0);
    EXPECT_EQ(steps[0].menu_index, 2);
    EXPECT_EQ(steps[1].pro_index, 4);
    EXPECT_EQ(steps[1].point_began, engine::Vec2(300, 1286));
    EXPECT_EQ(steps[1].point_ended, engine::Vec2(1100, 800));
    EXPECT_EQ(steps[1].image, "hand.png");
    EXPECT_EQ(steps[2].value, 3);
    EXPECT_EQ(steps[2].value2, -1);
    EXPECT_EQ(steps[2].nodeName, "FileNode_2");
    // Missing members read as zero and empty.
    EXPECT_EQ(steps[3].type, GuideDataBase::kTypeEnd);
    EXPECT_EQ(steps[3].value, 0);
    EXPECT_EQ(steps[3].point_began, engine::Vec2());
    EXPECT_EQ(steps[3].nodeName, "");
}

TEST_F(GuideDataManageTest, OnlyAnObjectWithAnArrayOfObjectsGivesSteps) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    };
    // A fault in the outer structure discards everything, such as a missing closing bracket or
    // text after the object. Inside the array, entries that are not objects are skipped one by
    // one, so 5 and 6 survive, while id 9 is lost with its nested array. Repeated ids are kept.
    const Case cases[] = {
        {"", {}},
        {"{\"array\":[]}", {}},
        {"[{\"id\":1}]", {}},
        {"{\"array\":{\"id\":1}}", {}},
        {"{\"steps\":[{\"id\":1}]}", {}},
        {"{\"array\":[{\"id\":1}", {}},
        {"{\"array\":[{\"id\":1}]} trailing", {}},
        {"{\"array\":[1,\"two\",{\"id\":5},null,[{\"id\":9}],{\"id\":6}]}", {5, 6}},
        {"{\"array\":[{\"id\":3},{\"id\":2},{\"id\":2}]}", {3, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ids(read(c.text)), c.ids);
    }
    // Deeper than a program may nest: nothing, and the parse takes no stack for it.
    const std::string deep = "{\"array\":[" + std::string(5000, '[') + std::string(5000, ']') + ",{\"id\":1}]}";
    // The array ends with a valid step of id 1, so an empty result shows that the whole text was
    // refused, not that the nested arrays were skipped.
    EXPECT_TRUE(read(deep).empty());
}

TEST_F(GuideDataManageTest, AMemberOfAnotherKindReadsAsItsDefault) {
    const std::vector<GuideDataBase> steps = read(fixture("pro_guide_wrong_kinds.json"));
    ASSERT_EQ(steps.size(), 2u);
    const GuideDataBase& odd = steps[0];
    EXPECT_EQ(odd.id, 0);
    EXPECT_EQ(odd.type, 0);
    EXPECT_EQ(odd.menu_index, 0);
    EXPECT_EQ(odd.pro_index, 0);
    EXPECT_EQ(odd.value, 0);
    EXPECT_EQ(odd.value2, INT_MIN);
    EXPECT_EQ(odd.image, "");
    EXPECT_EQ(odd.nodeName, "");
    // A point needs both of its integer coordinates.
    EXPECT_EQ(odd.point_began, engine::Vec2());
    EXPECT_EQ(odd.point_ended, engine::Vec2());
    // Of two members with one name the first counts.
    EXPECT_EQ(steps[1].id, 1);
    EXPECT_EQ(steps[1].nodeName, "first");
    EXPECT_EQ(steps[1].point_began, engine::Vec2(12, 34));
}

TEST_F(GuideDataManageTest, EachReadReplacesTheStepsAndLeavesAHeldListAlone) {
    install(1, "{\"array\":[{\"id\":1},{\"id\":2}]}");
    install(2, "{\"array\":[{\"id\":7}]}");
    GuideDataManage* data = GuideDataManage::getInstance();
    data->queryArchive(1);
    const GuideDataManage::StepList held = data->getGuideList();
    data->queryArchive(2);
    EXPECT_EQ(ids(data->getGuideData()), (std::vector<int>{7}));
    // The held list still has course 1's steps, so a read must install a new list and not edit the
    // one it replaces.
    EXPECT_EQ(ids(*held), (std::vector<int>{1, 2}));
    // No file was installed for course 3; the steps of course 2 must not linger.
    data->queryArchive(3);
    EXPECT_TRUE(data->getGuideData().empty());
    data->setGuideData({GuideDataBase()});
    EXPECT_EQ(data->getGuideData().size(), 1u);
}

}  // namespace
