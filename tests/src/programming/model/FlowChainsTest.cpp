/*
 * Runs small block programs and compares the sounds they play with the order that repeat, if,
 * if-else and back-to-start blocks should give. A test builds blocks, links them through slots,
 * mouths and bottoms, lets runToEnd start and tick the program, and then reads the trace from
 * played(). Different sound numbers tell the blocks apart, so a trace shows both which blocks ran
 * and in what order. The block list and the trace are shared state, so a test that runs several
 * programs in a loop clears both after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "src/programming/RunFixture.h"

namespace {

// Repeat, if and if-else steer the run only through return-to links; the traces below come from
// play-sound blocks.
class FlowTest : public RunFixture {
protected:
    ElementNormal* repeat(const std::string& count) {
        ElementNormal* b = canvasBlock(ELEMENT_REPEAT);
        setTitle(b, "vacancy_input", count);
        return b;
    }
    // The piece whose picture has that name: if-else's branches are told apart only so.
    static size_t pieceWith(ElementUnit* owner, const char* picture) {
        // A piece matches when its picture name contains the given text, and the first match wins.
        const auto& images = owner->getImages();
        for (size_t i = 0; i < images.size(); ++i) {
            if (images[i]->getPictureName().find(picture) != std::string::npos) return i;
        }
        // One past the last index means that no piece matched, so a caller has to check the result
        // before indexing with it.
        return images.size();
    }
    static constexpr const char* kThen = "ui_pro_element_bg_006.png";
    static constexpr const char* kElse = "ui_pro_element_bg_008_02.png";
    // Runs the program until nothing steps or the limit of ticks is used up.
    static int runToEnd(int limit = 200) {
        // The result is the number of ticks used. A result equal to the limit means the program
        // was not seen to end, which is how the endless programs below are recognised.
        op()->runElementArr();
        for (int i = 0; i < limit; ++i) {
            bool active = false;
            for (const auto& b : op()->getElementArr()) active = active || b->getIsMyUpdate();
            if (!active) return i;
            tick();
        }
        return limit;
    }
};

TEST_F(FlowTest, ARepeatRunsItsChainCountTimesThenTheBlockBelow) {
    ElementNormal* loop = repeat("3");
    ElementNormal* first = sound(7);
    mouth(loop, mouthPiece(loop), first);
    // Sound 8 hangs below 7 and so belongs to the loop body, while 9 hangs below the repeat
    // itself: three rounds of 7, 8 and then a single 9.
    below(first, sound(8));
    below(loop, sound(9));
    EXPECT_LT(runToEnd(), 200);
    EXPECT_EQ(played(), (std::vector<int>{7, 8, 7, 8, 7, 8, 9}));
    EXPECT_EQ(loop->getLoopCount(), 0);
}

TEST_F(FlowTest, ARepeatCountFromItsSlot) {
    ElementNormal* loop = repeat("9");
    // The number in the slot wins over the 9 in the block's own field, so the body runs twice.
    slot(loop, number(2));
    mouth(loop, mouthPiece(loop), sound(7));
    EXPECT_LT(runToEnd(), 200);
    EXPECT_EQ(played(), (std::vector<int>{7, 7}));
}

TEST_F(FlowTest, ACountBelowOneRepeatsWithoutEnd) {
    for (const char* count : {"0", "-2"}) {
        ElementNormal* loop = repeat(count);
        mouth(loop, mouthPiece(loop), sound(7));
        below(loop, sound(9));
        EXPECT_EQ(runToEnd(60), 60) << count;
        const std::vector<int> trace = played();
        EXPECT_GE(trace.size(), 20u);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), 9), 0);
        // The next count needs an empty canvas and an empty trace; a leftover loop would go on
        // playing beside the new one.
        op()->stopElementArr();
        op()->cleanAllElement();
        engine::SimpleAudioEngine::getInstance()->reset();
    }
}

TEST_F(FlowTest, AnEmptyRepeatIsSkipped) {
    ElementNormal* loop = repeat("5");
    below(loop, sound(9));
    EXPECT_LT(runToEnd(), 200);
    EXPECT_EQ(played(), std::vector<int>{9});
}

TEST_F(FlowTest, NestedRepeatsKeepTheirOwnCounts) {
    ElementNormal* outer = repeat("2");
    ElementNormal* inner = repeat("3");
    // The inner repeat and the 8 below it form the outer body. The inner count has to start again
    // at 3 on the second outer round, giving 7, 7, 7, 8 twice before the 9.
    mouth(outer, mouthPiece(outer), inner);
    mouth(inner, mouthPiece(inner), sound(7));
    below(inner, sound(8));
    below(outer, sound(9));
    EXPECT_LT(runToEnd(), 400);
    EXPECT_EQ(played(), (std::vector<int>{7, 7, 7, 8, 7, 7, 7, 8, 9}));
}

TEST_F(FlowTest, BackToStartAtTheEndOfALoopBodyRestartsTheWholeChain) {
    ElementNormal* top = sound(6);
    ElementNormal* loop = below(top, repeat("3"));
    ElementNormal* body = sound(7);
    mouth(loop, mouthPiece(loop), body);
    below(body, canvasBlock(ELEMENT_BACK_TO_START));
    EXPECT_EQ(runToEnd(30), 30);
    const std::vector<int> trace = played();
    ASSERT_GE(trace.size(), 4u);
    const std::vector<int> start(trace.begin(), trace.begin() + 4);
    // A jump back to the repeat alone would give 6, 7, 7, 7; the second 6 shows that the run went
    // back to the top of the chain.
    EXPECT_EQ(start, (std::vector<int>{6, 7, 6, 7}));
}

// One condition for the if block; value is used only when slotFilled is true, and name labels a
// failure.
struct IfCase {
    const char* name;
    bool slotFilled;
    int value;
    bool runsMouth;
};

class IfTest : public FlowTest, public ::testing::WithParamInterface<IfCase> {};

TEST_P(IfTest, TheMouthRunsOnlyForAValueOtherThanZero) {
    const IfCase& c = GetParam();
    ElementNormal* test = canvasBlock(ELEMENT_IF);
    if (c.slotFilled) slot(test, number(c.value));
    ElementNormal* inside = sound(7);
    mouth(test, mouthPiece(test), inside);
    below(inside, sound(8));
    below(test, sound(9));
    EXPECT_LT(runToEnd(), 200);
    EXPECT_EQ(played(), c.runsMouth ? (std::vector<int>{7, 8, 9}) : std::vector<int>{9}) << c.name;
}

// Minus one stands beside one to show that the test is for non-zero, not for positive. An empty
// slot counts as zero.
INSTANTIATE_TEST_SUITE_P(Conditions, IfTest,
                         ::testing::Values(IfCase{"empty slot", false, 0, false}, IfCase{"zero", true, 0, false},
                                           IfCase{"one", true, 1, true}, IfCase{"minus one", true, -1, true},
                                           IfCase{"large", true, 4000, true}));

TEST_F(FlowTest, AnIfWithAnEmptyMouthGoesOn) {
    ElementNormal* test = canvasBlock(ELEMENT_IF);
    slot(test, number(1));
    below(test, sound(9));
    EXPECT_LT(runToEnd(), 200);
    EXPECT_EQ(played(), std::vector<int>{9});
}

TEST_F(FlowTest, IfElseTakesTheBranchOfTheCondition) {
    for (int condition : {1, 0}) {
        ElementNormal* choice = canvasBlock(ELEMENT_IF_ELSE);
        slot(choice, number(condition));
        mouth(choice, pieceWith(choice, kThen), sound(7));
        mouth(choice, pieceWith(choice, kElse), sound(8));
        below(choice, sound(9));
        EXPECT_LT(runToEnd(), 200);
        EXPECT_EQ(played(), (std::vector<int>{condition ? 7 : 8, 9})) << condition;
        op()->stopElementArr();
        op()->cleanAllElement();
        engine::SimpleAudioEngine::getInstance()->reset();
    }
}

TEST_F(FlowTest, IfElseWithAnEmptyChosenBranchDoesNotFallBack) {
    ElementNormal* choice = canvasBlock(ELEMENT_IF_ELSE);
    slot(choice, number(1));
    // Only the else mouth is filled while the condition picks the empty then mouth, so 8 must stay
    // silent and the run goes on to 9.
    mouth(choice, pieceWith(choice, kElse), sound(8));
    below(choice, sound(9));
    EXPECT_LT(runToEnd(), 200);
    EXPECT_EQ(played(), std::vector<int>{9});
}

TEST_F(FlowTest, TheBranchesOfIfElseAreItsTwoMouths) {
    ElementNormal* choice = canvasBlock(ELEMENT_IF_ELSE);
    const auto& images = choice->getImages();
    // These assertions guard the indexing below, since a missing picture yields images.size().
    ASSERT_LT(pieceWith(choice, kThen), images.size());
    ASSERT_LT(pieceWith(choice, kElse), images.size());
    EXPECT_TRUE(images[pieceWith(choice, kThen)]->getIsGroupImage());
    EXPECT_TRUE(images[pieceWith(choice, kElse)]->getIsGroupImage());
}

}  // namespace
