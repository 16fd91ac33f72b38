#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "programming/model/ElementMenu.h"
#include "programming/model/ProgrammingData.h"
#include "src/programming/RunFixture.h"

namespace {

class ProgramJsonTest : public RunFixture {
protected:
    static ProgrammingData* data() { return ProgrammingData::getInstance(); }
    static std::string written() { return data()->getCruProgrammingJson(); }
    // Reads the text onto a fresh canvas with editing on; the number of blocks built.
    size_t load(const std::string& text) {
        op()->cleanAllElement();
        canvas_->removeAllChildren();
        data()->jsonLoadingByData(text, canvas_, true);
        return op()->getElementArr().size();
    }
    static std::vector<eElementIndex> listedKinds() {
        std::vector<eElementIndex> kinds;
        for (const auto& b : op()->getElementArr()) kinds.push_back(b->getIndex());
        return kinds;
    }
};

TEST_F(ProgramJsonTest, AnEmptyCanvasIsAnEmptyArray) {
    EXPECT_EQ(written(), "[]");
    EXPECT_EQ(load("[]"), 0u);
    EXPECT_EQ(canvas_->getChildrenCount(), 0u);
}

TEST_F(ProgramJsonTest, OneMotorBlockByteForByte) {
    ElementNormal* motor = canvasBlock(ELEMENT_MOTOR_SPEED, engine::Vec2(300, 400));
    motor->getActor()->setColorIndex(3);
    const std::string expected =
        "[{\"array\":[{\"Index\":1,\"FileNode_1\":\"3\",\"TextField_1\":\"50\"}],\"pointX\":300.0,\"pointY\":400.0}]";
    EXPECT_EQ(written(), expected);
    ASSERT_EQ(load(expected), 1u);
    ElementUnit* read = op()->getElementArr()[0].get();
    EXPECT_EQ(read->getPosition(), engine::Vec2(300, 400));
    EXPECT_EQ(read->getActor()->getColorIndex(), 3);
    EXPECT_EQ(written(), expected);
}

TEST_F(ProgramJsonTest, TheExamplesReadBackToTheSameText) {
    const char* const examples[] = {
        // wait, motor, wait: three levels of bottom nesting.
        "[{\"array\":[{\"Index\":2,\"TextField_1\":\"1\",\"BottomArray\":[{\"Index\":1,\"FileNode_1\":\"2\","
        "\"TextField_1\":\"-60\",\"BottomArray\":[{\"Index\":2,\"TextField_1\":\"3\"}]}]}],"
        "\"pointX\":512.0,\"pointY\":-87.5}]",
        // a repeat with one block in its mouth, one entry per piece.
        "[{\"array\":[{\"Index\":3,\"TextField_1\":\"4\",\"GroupArray\":[{},{},[{\"Index\":15,\"FileNode_2\":\"9\"}]]}],"
        "\"pointX\":0.0,\"pointY\":0.0}]",
        // a compare holding a number in each slot, and a loose value block as a chain of its own.
        "[{\"array\":[{\"Index\":9,\"FileNode_list\":\"3\",\"Text\":\"<=\",\"CentrArray\":[{\"Index\":4,"
        "\"TextField_1\":\"7\"}],\"Centr2Array\":[{\"Index\":4,\"TextField_1\":\"8\"}]}],\"pointX\":10.25,"
        "\"pointY\":20.0},{\"array\":[{\"Index\":20}],\"pointX\":-300.0,\"pointY\":600.0}]",
        // if-else with both branches, a hat with its chain.
        "[{\"array\":[{\"Index\":17,\"BottomArray\":[{\"Index\":8,\"CentrArray\":[{\"Index\":19}],\"GroupArray\":"
        "[{},[{\"Index\":6}],{},{},[{\"Index\":12,\"FileNode_2\":\"1\",\"Text\":\"Variable B\"}]]}]}],"
        "\"pointX\":1.0,\"pointY\":2.0}]",
    };
    for (const char* text : examples) {
        load(text);
        EXPECT_EQ(written(), text);
    }
}

TEST_F(ProgramJsonTest, AStackIsRebuiltInOrderAndLaidOutFromItsTop) {
    load("[{\"array\":[{\"Index\":2,\"BottomArray\":[{\"Index\":1,\"BottomArray\":[{\"Index\":2}]}]}],"
         "\"pointX\":100.0,\"pointY\":50.0}]");
    ASSERT_EQ(listedKinds(), (std::vector<eElementIndex>{2, 1, 2}));
    ElementUnit* top = op()->getElementArr()[0].get();
    ElementUnit* middle = op()->getElementArr()[1].get();
    EXPECT_EQ(top->getChildrenBottom(), middle);
    EXPECT_EQ(middle->getElementParent(), top);
    EXPECT_EQ(middle->getPosition(), engine::Vec2(100, 50 - top->getImageSize().height));
}

TEST_F(ProgramJsonTest, BlocksAreListedInTheOrderTheyAreBuilt) {
    // Top, its bottom subtree, then its slots, then its mouths, each depth first.
    load("[{\"array\":[{\"Index\":3,\"BottomArray\":[{\"Index\":15}],\"CentrArray\":[{\"Index\":10,"
         "\"CentrArray\":[{\"Index\":4}]}],\"GroupArray\":[{},{},[{\"Index\":2}]]}]}]");
    EXPECT_EQ(listedKinds(), (std::vector<eElementIndex>{3, 15, 10, 4, 2}));
    ElementUnit* repeat = op()->getElementArr()[0].get();
    ElementUnit* inMouth = op()->getElementArr()[4].get();
    EXPECT_EQ(inMouth->getElementParent(), repeat);
    ASSERT_NE(inMouth->getAnnexImage(), nullptr);
    EXPECT_EQ(inMouth->getAnnexImage()->getChildrenElement(), inMouth);
    EXPECT_EQ(inMouth->getAnnexImage(), repeat->getImages()[2].get());
}

TEST_F(ProgramJsonTest, EveryKindKeepsItsParameters) {
    // One block of each kind with parameters other than its first ones, each a chain of its own.
    std::string text = "[";
    const std::vector<std::string> blocks = {
        "{\"Index\":1,\"FileNode_1\":\"12\",\"TextField_1\":\"-75\"}",
        "{\"Index\":2,\"TextField_1\":\"9\"}",
        "{\"Index\":3,\"TextField_1\":\"6\",\"GroupArray\":[{},{},{}]}",
        "{\"Index\":4,\"TextField_1\":\"-12\"}",
        "{\"Index\":5,\"FileNode_2\":\"2\"}",
        "{\"Index\":6}",
        "{\"Index\":7,\"GroupArray\":[{},{},{}]}",
        "{\"Index\":8,\"GroupArray\":[{},{},{},{},{}]}",
        "{\"Index\":9,\"FileNode_list\":\"5\",\"Text\":\"!=\"}",
        "{\"Index\":10,\"FileNode_list\":\"4\",\"Text\":\"%\"}",
        "{\"Index\":11,\"FileNode_1\":\"1700000123\",\"Text\":\"speed\"}",
        "{\"Index\":12,\"FileNode_2\":\"3\",\"Text\":\"Variable D\"}",
        "{\"Index\":13,\"FileNode_2\":\"1\",\"Text\":\"Variable B\",\"FileNode_3\":\"6\",\"Text2\":\"|\"}",
        "{\"Index\":14}",
        "{\"Index\":15,\"FileNode_2\":\"33\"}",
        "{\"Index\":16,\"TextField_1\":\"80\"}",
        "{\"Index\":17}",
        "{\"Index\":18,\"FileNode_1\":\"1\",\"Text\":\"Tilt Y\"}",
        "{\"Index\":19}",
        "{\"Index\":20}",
        "{\"Index\":21,\"FileNode_1\":\"1700000999\",\"Text\":\"dance now\"}",
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i) text += ",";
        text += "{\"array\":[" + blocks[i] + "],\"pointX\":" + std::to_string(i * 100) + ".0,\"pointY\":0.0}";
    }
    text += "]";
    ASSERT_EQ(load(text), blocks.size());
    EXPECT_EQ(written(), text);
    ElementUnit* tiltHat = op()->getElementArr()[4].get();
    EXPECT_EQ(button(tiltHat, "FileNode_2")->getTitleText(), "Tilt left");
    ElementUnit* sound = op()->getElementArr()[14].get();
    EXPECT_EQ(sound->getActor()->getColorIndex(), 33);
    // The loudness threshold is kept too (older readers ignore the member).
    ElementUnit* loud = op()->getElementArr()[15].get();
    EXPECT_EQ(loud->getActor()->getNumber(), 80);
}

TEST_F(ProgramJsonTest, ShowingOnlyBuildsBlocksThatIgnoreTouchesAndStayUnlisted) {
    engine::Node* preview = engine::Node::create();
    scene_->addChild(preview);
    data()->jsonLoadingByData("[{\"array\":[{\"Index\":2,\"BottomArray\":[{\"Index\":6}]}]}]", preview, false);
    ASSERT_EQ(preview->getChildrenCount(), 2u);
    auto* shown = dynamic_cast<ElementMenu*>(preview->getChildren()[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->getIsTouch());
    EXPECT_EQ(shown->getType(), ELEMENT_TYPE_PALETTE);
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_EQ(written(), "[]");
}

TEST_F(ProgramJsonTest, PositionsBeyondFloatRangeSaturateAndEverySaveReadsBack) {
    struct Case {
        const char* x;
        float expected;
    } const cases[] = {
        {"1e300", FLT_MAX},
        {"-1e300", -FLT_MAX},
        {"3.5e38", FLT_MAX},
        {"123456789012345678901234567890123456789012", FLT_MAX},
        {"1e-300", 0.0f},
        {"-2.5", -2.5f},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[{\"array\":[{\"Index\":1}],\"pointX\":") + c.x + ",\"pointY\":0}]";
        ASSERT_EQ(load(text), 1u) << c.x;
        EXPECT_EQ(op()->getElementArr()[0]->getPositionX(), c.expected) << c.x;
        const std::string first = written();
        ASSERT_EQ(load(first), 1u) << first;
        EXPECT_EQ(written(), first) << c.x;
    }

    // However a block got there, the text written holds numbers only.
    const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    for (float value : odd) {
        op()->cleanAllElement();
        canvas_->removeAllChildren();
        canvasBlock(ELEMENT_WAIT, engine::Vec2(0, 0))->setPositionY(value);
        const std::string text = written();
        ASSERT_EQ(load(text), 1u) << text;
        EXPECT_TRUE(std::isfinite(op()->getElementArr()[0]->getPositionY())) << text;
    }
}

TEST_F(ProgramJsonTest, TextThatIsNoProgramBuildsNothing) {
    const char* const texts[] = {"{}", "not json", "", "[1,\"x\",null,[]]", "[{}]", "[{\"array\":{}}]",
                                 "[{\"array\":[]}]", "[{\"array\":[5]}]", "[{\"array\":[{}]}]",
                                 "[{\"array\":[{\"Index\":1}]", "{\"array\":[{\"Index\":1}]}"};
    for (const char* text : texts) {
        EXPECT_EQ(load(text), 0u) << text;
        EXPECT_EQ(canvas_->getChildrenCount(), 0u) << text;
    }
}

TEST_F(ProgramJsonTest, EntriesOfTheWrongShapeBuildNothingForThatEntry) {
    struct Case {
        const char* text;
        std::vector<eElementIndex> built;
    } const cases[] = {
        {"[{\"array\":[{\"Index\":0}]},{\"array\":[{\"Index\":4}]}]", {4}},
        {"[{\"array\":[{\"Index\":22}]}]", {}},
        {"[{\"array\":[{\"Index\":\"1\"}]}]", {}},
        {"[{\"array\":[{\"Index\":1.5}]}]", {}},
        {"[{\"array\":[{\"TextField_1\":\"50\"}]}]", {}},
        // A parameter of another type, a child member that is no array, a position that is no number.
        {"[{\"array\":[{\"Index\":1,\"TextField_1\":50}]}]", {}},
        {"[{\"array\":[{\"Index\":2,\"BottomArray\":{\"Index\":2}}]}]", {}},
        {"[{\"array\":[{\"Index\":2}],\"pointX\":\"5\"}]", {}},
        // A bad child builds nothing of itself; its parent stays.
        {"[{\"array\":[{\"Index\":2,\"BottomArray\":[{\"Index\":40}]}]}]", {2}},
        {"[{\"array\":[{\"Index\":2,\"BottomArray\":[{\"Index\":2,\"TextField_1\":7}]}]}]", {2}},
        // Members a kind does not have are not looked at.
        {"[{\"array\":[{\"Index\":2,\"Text\":7,\"Extra\":{}}]}]", {2}},
        // Only a value goes into a slot and only a statement below.
        {"[{\"array\":[{\"Index\":2,\"CentrArray\":[{\"Index\":1}],\"BottomArray\":[{\"Index\":4}]}]}]", {2}},
        // Slots only where the block has them.
        {"[{\"array\":[{\"Index\":15,\"CentrArray\":[{\"Index\":4}]}]}]", {15}},
        // Mouths only on mouth pieces; entries past the last piece are ignored.
        {"[{\"array\":[{\"Index\":7,\"GroupArray\":[[{\"Index\":2}],{},[{\"Index\":15}],[{\"Index\":2}],"
         "[{\"Index\":2}]]}]}]",
         {7, 15}},
        {"[{\"array\":[{\"Index\":2,\"GroupArray\":[[{\"Index\":2}]]}]}]", {2}},
        {"[{\"array\":[{\"Index\":3,\"GroupArray\":[{},{},[{\"Index\":4}]]}]}]", {3}},
        // More than one block in an array: the first is read.
        {"[{\"array\":[{\"Index\":2},{\"Index\":6}]}]", {2}},
    };
    for (const Case& c : cases) {
        load(c.text);
        EXPECT_EQ(listedKinds(), c.built) << c.text;
        EXPECT_EQ(canvas_->getChildrenCount(), c.built.size()) << c.text;
        // Whatever was built runs, stops, lays out and is written without trouble.
        op()->runElementArr();
        tick(3);
        op()->stopElementArr();
        written();
    }
}

// A chain of n sound blocks, nested n deep through the bottom arrays.
std::string chainOf(int blocks) {
    std::string chain = "[{\"array\":[";
    for (int i = 0; i < blocks; ++i) {
        chain += std::string(i ? ",\"BottomArray\":[" : "") + "{\"Index\":15,\"FileNode_2\":\"7\"";
    }
    for (int i = 0; i < blocks; ++i) chain += i + 1 < blocks ? "}]" : "}";
    return chain + "],\"pointX\":0.0,\"pointY\":0.0}]";
}

TEST_F(ProgramJsonTest, AbsurdNestingBuildsNothingButTheLongestChainReadsBack) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "[";
    EXPECT_EQ(load(deep), 0u);

    // Block k of a chain sits 2k + 2 levels deep: 1,023 blocks are the most the reader takes.
    const int longest = (ProgrammingData::kMaxProgramDepth - 2) / 2;
    EXPECT_EQ(load(chainOf(longest + 1)), 0u);
    const std::string chain = chainOf(longest);
    ASSERT_EQ(load(chain), static_cast<size_t>(longest));
    EXPECT_EQ(written(), chain);
    // Laid out, run, stopped, copied and deleted without running out of stack.
    ElementUnit* top = op()->getElementArr()[0].get();
    top->orderChildren();
    op()->runElementArr();
    tick(3);
    op()->stopElementArr();
    if (ElementUnit* copy = top->copyElement()) copy->deleteSelf();
    top->deleteSelf();
    EXPECT_TRUE(op()->getElementArr().empty());
}

TEST_F(ProgramJsonTest, ProgramFilesAreReadFromTheirPaths) {
    writeFile(engine::FileUtils::getInstance()->getWritablePath() + "mine.json", "[{\"array\":[{\"Index\":6}]}]");
    data()->jsonLoading("mine.json", canvas_, true);
    data()->jsonLoading("missing.json", canvas_, true);
    EXPECT_EQ(listedKinds(), std::vector<eElementIndex>{6});
    EXPECT_TRUE(data()->logicSave());
    EXPECT_EQ(readFile(engine::FileUtils::getInstance()->getWritablePath() + "myProgrammingData.json"),
              "[{\"array\":[{\"Index\":6}],\"pointX\":0.0,\"pointY\":0.0}]");
}

}  // namespace
