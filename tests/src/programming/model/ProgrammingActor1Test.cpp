/*
 * Checks how a motor block turns its speed into a code and which channels receive it when the
 * block runs or stops. Most tests list modules by colour index, build a motor block, run or stop
 * it, and compare the queued channel and speed pairs. The connection and the module list are set
 * up before the action, because sending depends on both. Where a block follows the motor, its
 * update flag shows whether the chain was handed on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "programming/model/ProgrammingActor1.h"
#include "programming/workspace/DeviceColorTable.h"
#include "src/programming/RunFixture.h"

namespace {

class MotorActorTest : public RunFixture {
protected:
    // The colour goes to the actor and the speed into the button title, so the speed is read back
    // from text just as the block shows it.
    ElementNormal* motor(int colour, const std::string& speed) {
        ElementNormal* b = canvasBlock(ELEMENT_MOTOR_SPEED);
        b->getActor()->setColorIndex(colour);
        setTitle(b, "vacancy_input", speed);
        return b;
    }
};

TEST_F(MotorActorTest, SpeedTextsBecomeCodes) {
    // Positive speeds are coded as 100 plus the speed and negative ones as their bare size, so 50
    // gives 150 and -30 gives 30, while zero stays 0. Leading digits count and the rest is
    // dropped: "12abc" reads as 12 and gives 112, and text without a number gives 0.
    struct Case {
        const char* text;
        int code;
    } const cases[] = {{"50", 150}, {"-30", 30}, {"0", 0}, {"100", 200}, {"-100", 100},
                       {"1", 101},  {"fast", 0}, {"12abc", 112}};
    ElementNormal* b = motor(0, "");
    for (const Case& c : cases) {
        setTitle(b, "vacancy_input", c.text);
        EXPECT_EQ(b->getActor()->getNumber(), c.code) << c.text;
    }
}

TEST_F(MotorActorTest, ASlotValueIsPassedOnUnclampedWithinTheMessage) {
    ElementNormal* b = motor(0, "10");
    ElementNormal* value = number(250);
    // The slot wins over the 10 in the field: 250 gives 350, although a speed of 100 would end at
    // 200.
    slot(b, value);
    EXPECT_EQ(b->getActor()->getNumber(), 350);
    // Beyond the ten bits of the message the code would reach into the channel: held at 1023.
    setTitle(value, "FileNode_1", "5000");
    EXPECT_EQ(b->getActor()->getNumber(), 1023);
    EXPECT_EQ(ProgrammingActor1::speedCode(INT_MAX), 1023);
    // The size of INT_MIN does not fit in an int, so this end of the range needs its own check.
    EXPECT_EQ(ProgrammingActor1::speedCode(INT_MIN), 1023);
}

TEST_F(MotorActorTest, EveryModuleOfTheColourGetsOneMessage) {
    linkUp();
    modules({3, 5, 3});
    ElementNormal* b = motor(3, "50");
    ElementNormal* next = below(b, wait("9"));
    b->getActor()->runProActor();
    // One message per module of the colour, and the queue keeps one speed per channel.
    EXPECT_EQ(queuedSpeeds(), (std::vector<Speed>{{3, 150}}));
    // Handed on at once.
    EXPECT_TRUE(next->getIsMyUpdate());

    // The next check wants an empty queue, so the entry for colour 3 has to be gone by then. No
    // listed module has colour 4.
    BlueDataManager::getInstance()->stopCheckBlueOff();
    motor(4, "50")->getActor()->runProActor();
    EXPECT_TRUE(queuedSpeeds().empty());
}

TEST_F(MotorActorTest, WithoutAConnectionNothingIsSentAndTheChainGoesOn) {
    modules({3});
    ElementNormal* b = motor(3, "50");
    ElementNormal* next = below(b, wait("9"));
    b->getActor()->runProActor();
    EXPECT_TRUE(queuedSpeeds().empty());
    EXPECT_TRUE(next->getIsMyUpdate());
}

TEST_F(MotorActorTest, AModuleWithoutAColourDrivesNoChannel) {
    linkUp();
    modules({255});
    // The block's index equals the module's 255, yet this match must not produce a message.
    motor(255, "50")->getActor()->runProActor();
    EXPECT_TRUE(queuedSpeeds().empty());
}

TEST_F(MotorActorTest, StoppingSendsZeroToTheModulesOfTheColour) {
    linkUp();
    modules({2, 2, 6});
    motor(2, "80")->getActor()->stopProActor();
    // Both stop entries stay in the queue, unlike the run above, where two messages for one
    // channel left a single entry. The module of colour 6 gets none.
    EXPECT_EQ(queuedSpeeds(), (std::vector<Speed>{{2, 0}, {2, 0}}));
}

TEST_F(MotorActorTest, TheFirstColourIsTheFirstListedModulesAndTheSpeed50) {
    ElementNormal* unknown = canvasBlock(ELEMENT_MOTOR_SPEED);
    EXPECT_EQ(unknown->getActor()->getColorIndex(), 0);
    EXPECT_EQ(button(unknown, "vacancy_input")->getTitleText(), "50");
    // The list has to be filled before the block is built, since the first colour is picked at
    // that point. It is the first listed, 9, not the lowest.
    modules({9, 4});
    ElementNormal* known = canvasBlock(ELEMENT_MOTOR_SPEED);
    EXPECT_EQ(known->getActor()->getColorIndex(), 9);
    EXPECT_EQ(button(known, "FileNode_Color")->getColor(), DeviceColorTable::getColor(9));
}

TEST_F(MotorActorTest, ACopyTakesTheSpeedAndTheColourAndShowsIt) {
    ElementNormal* b = motor(11, "-40");
    ElementNormal* copy = canvasBlock(ELEMENT_MOTOR_SPEED);
    copy->getActor()->copyActorData(b);
    EXPECT_EQ(button(copy, "vacancy_input")->getTitleText(), "-40");
    EXPECT_EQ(copy->getActor()->getColorIndex(), 11);
    EXPECT_EQ(button(copy, "FileNode_Color")->getColor(), DeviceColorTable::getColor(11));
}

TEST_F(MotorActorTest, AModuleColourReplyRecoloursEveryMotorBlock) {
    ElementNormal* a = motor(1, "50");
    ElementNormal* b = motor(7, "50");
    ElementNormal* other = wait("1");
    op()->changeMotorColor(5);
    EXPECT_EQ(a->getActor()->getColorIndex(), 5);
    EXPECT_EQ(b->getActor()->getColorIndex(), 5);
    EXPECT_EQ(button(b, "FileNode_Color")->getColor(), DeviceColorTable::getColor(5));
    // The wait block keeps its own index, so the change reaches motor blocks only.
    EXPECT_EQ(other->getActor()->getColorIndex(), 10);
}

TEST_F(MotorActorTest, StoppingTheProgramSendsTheStopOnChannelZeroOnly) {
    linkUp();
    modules({3, 3});
    motor(3, "50");
    op()->runElementArr();
    tick();
    EXPECT_EQ(queuedSpeeds(), (std::vector<Speed>{{3, 150}}));
    op()->stopElementArr();
    // The speed already queued for channel 3 stays, and the stop follows it as a single zero on
    // channel 0 rather than one for each module.
    EXPECT_EQ(queuedSpeeds(), (std::vector<Speed>{{3, 150}, {0, 0}}));
}

TEST_F(MotorActorTest, StoppingWithoutAConnectionSendsNothing) {
    modules({3});
    motor(3, "50");
    op()->runElementArr();
    op()->stopElementArr();
    EXPECT_TRUE(queuedSpeeds().empty());
}

}  // namespace
