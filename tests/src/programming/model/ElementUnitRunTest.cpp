#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/math/Acceleration.h"
#include "engine/ui/Text.h"
#include "programming/model/ProgrammingData.h"
#include "src/programming/RunFixture.h"

namespace {

class RunStepTest : public RunFixture {
protected:
    static void tilt(double x, double y) { engine::Device::getInstance()->injectAcceleration(engine::Acceleration{x, y, 0.0, 0.0}); }
    static engine::Node* bubble(ElementUnit* hat) { return hat->getSceneRoot()->getChildByName("Node_2"); }
    static engine::ui::Text* bubbleText(ElementUnit* hat) {
        return dynamic_cast<engine::ui::Text*>(bubble(hat)->getChildByName("Text_2"));
    }
};

TEST_F(RunStepTest, AWaitActsOnTheStepItsTimeHasRunOutAndHandsOnInThatStep) {
    ElementNormal* first = wait("1");
    ElementNormal* next = sound(8);
    below(first, next);
    op()->runElementArr();
    // 1/64 s steps add up exactly: 64 of them reach one second, the 65th acts.
    tick(64, 1.0f / 64);
    EXPECT_TRUE(first->getIsMyUpdate());
    EXPECT_TRUE(played().empty());
    tick(1, 1.0f / 64);
    EXPECT_FALSE(first->getIsMyUpdate());
    // The block below stands later in the list, so it ran in the same pass.
    EXPECT_EQ(played(), std::vector<int>{8});
    EXPECT_FALSE(next->getIsMyUpdate());
}

TEST_F(RunStepTest, AWaitTextThatIsNoNumberWaitsNothing) {
    ElementNormal* first = wait("soon");
    below(first, sound(9));
    op()->runElementArr();
    tick();
    EXPECT_EQ(played(), std::vector<int>{9});
}

TEST_F(RunStepTest, ABlockStartedByALaterOneStepsOnTheNextTick) {
    // The chain's blocks are listed bottom first, so each hand-on waits for the next pass.
    ElementNormal* last = sound(10);
    ElementNormal* top = sound(9);
    below(top, last);
    op()->runElementArr();
    tick();
    EXPECT_EQ(played(), std::vector<int>{9});
    tick();
    EXPECT_EQ(played(), (std::vector<int>{9, 10}));
}

struct LevelCase {
    eElementIndex kind;
    const char* threshold;  // loudness hat's title; unused for the light hat
    const char* level;
    bool fires;
};

class LevelHatTest : public RunStepTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelHatTest, FiresOnlyStrictlyAboveItsThreshold) {
    const LevelCase& c = GetParam();
    ElementNormal* hat = canvasBlock(c.kind);
    if (c.kind == ELEMENT_WHEN_LOUDER) setTitle(hat, "FileNode_1", c.threshold);
    below(hat, sound(11));
    auto& settings = java().sdkCommonUtils().settings();
    (c.kind == ELEMENT_WHEN_LOUDER ? settings.soundLevel : settings.lightLevel) = c.level;
    op()->runElementArr();
    tick();
    EXPECT_EQ(!played().empty(), c.fires);
    // Still polling, or polling again once its chain has handed back.
    EXPECT_TRUE(hat->getIsMyUpdate());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHatTest,
                         ::testing::Values(LevelCase{ELEMENT_WHEN_LOUDER, "50", "50", false},
                                           LevelCase{ELEMENT_WHEN_LOUDER, "50", "51", true},
                                           LevelCase{ELEMENT_WHEN_LOUDER, "50", "loud", false},
                                           // A threshold that is no number is 0: any level above fires.
                                           LevelCase{ELEMENT_WHEN_LOUDER, "high", "1", true},
                                           LevelCase{ELEMENT_WHEN_LOUDER, "high", "0", false},
                                           LevelCase{ELEMENT_WHEN_LIGHT, "", "100", false},
                                           LevelCase{ELEMENT_WHEN_LIGHT, "", "101", true},
                                           LevelCase{ELEMENT_WHEN_LIGHT, "", "", false}));

TEST_F(RunStepTest, ALevelHatPollsAgainOnceItsChainHasRun) {
    ElementNormal* hat = canvasBlock(ELEMENT_WHEN_LIGHT);
    ElementNormal* first = below(hat, sound(12));
    ElementNormal* last = below(first, sound(13));
    java().sdkCommonUtils().settings().lightLevel = "500";
    op()->runElementArr();
    tick();
    EXPECT_EQ(last->getElementActor(), hat);
    java().sdkCommonUtils().settings().lightLevel = "0";
    tick(3);
    EXPECT_EQ(played(), (std::vector<int>{12, 13}));
    EXPECT_TRUE(hat->getIsMyUpdate());
    java().sdkCommonUtils().settings().lightLevel = "101";
    tick();
    EXPECT_EQ(played(), (std::vector<int>{12, 13, 12, 13}));
}

TEST_F(RunStepTest, EveryHatOfATickSharesOneReadingOfItsSensor) {
    std::vector<ElementNormal*> hats;
    for (int id : {21, 22, 23}) {
        ElementNormal* hat = canvasBlock(ELEMENT_WHEN_LOUDER);
        setTitle(hat, "FileNode_1", "50");
        below(hat, sound(id));
        hats.push_back(hat);
    }
    for (int id : {24, 25}) below(canvasBlock(ELEMENT_WHEN_LIGHT), sound(id));
    auto& settings = java().sdkCommonUtils().settings();
    settings.soundLevel = "10";
    settings.lightLevel = "0";
    op()->runElementArr();
    auto reads = [] {
        auto& registry = java().registry();
        return std::make_pair(registry.countCalls("SDKCommonUtils", "getAudioSensorValue"),
                              registry.countCalls("SDKCommonUtils", "getLightSensorValue"));
    };
    tick(2);
    EXPECT_EQ(reads(), std::make_pair(size_t{2}, size_t{2}));
    settings.soundLevel = "60";
    tick();
    EXPECT_EQ(reads(), std::make_pair(size_t{3}, size_t{3}));
    EXPECT_EQ(played(), (std::vector<int>{21, 22, 23}));
    // A hat stepped on its own, outside a tick, reads for itself.
    hats[0]->runElement();
    hats[0]->myupdate(0.1f);
    hats[0]->runElement();
    hats[0]->myupdate(0.1f);
    EXPECT_EQ(reads(), std::make_pair(size_t{5}, size_t{3}));
}

TEST_F(RunStepTest, TheTickStepsWhatRunsInTheListWhileTheListChanges) {
    constexpr float kStep = 0.25f;
    ElementNormal* early = wait("1");
    ElementNormal* late = wait("1");
    below(late, sound(31));
    op()->runElementArr();
    tick(1, kStep);
    // Gone while it waits: the blocks behind it move up a place and go on counting.
    early->deleteSelf();
    tick(3, kStep);
    EXPECT_EQ(late->getElapsed(), 1.0f);
    EXPECT_TRUE(played().empty());
    tick(1, kStep);
    EXPECT_EQ(played(), std::vector<int>{31});

    // Started by hand, through the setter, and listed twice (stepped twice a tick).
    sound(32)->runElement();
    sound(33)->setIsMyUpdate(true);
    ElementNormal* twice = wait("1");
    op()->addElementUnitSingle(twice);
    twice->runElement();
    tick(1, kStep);
    EXPECT_EQ(played(), (std::vector<int>{31, 32, 33}));
    EXPECT_EQ(twice->getElapsed(), 2 * kStep);
    // Dropped from the list, it steps no more.
    op()->removeElementUnit(twice);
    tick(1, kStep);
    EXPECT_EQ(twice->getElapsed(), 2 * kStep);
    EXPECT_TRUE(twice->getIsMyUpdate());
}

TEST_F(RunStepTest, TheTiltHatArmsFiresStopsAndArmsAgain) {
    ElementNormal* hat = canvasBlock(ELEMENT_WHEN_TILTED);
    ElementNormal* hold = below(hat, wait("1"));
    ElementNormal* after = below(hold, sound(14));
    op()->runElementArr();
    tick();
    // Armed: the listener waits for readings, nothing steps.
    ASSERT_NE(hat->getAccelListener(), nullptr);
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    EXPECT_FALSE(hat->getIsMyUpdate());
    EXPECT_EQ(after->getElementActor(), hat);

    tilt(0, 0.5);
    EXPECT_TRUE(hold->getIsMyUpdate());
    // Further tilted readings change nothing while the chain runs.
    tick(3);
    tilt(0, 0.9);
    EXPECT_TRUE(hold->getIsMyUpdate());
    EXPECT_GT(hold->getElapsed(), 0.0f);

    // Levelling stops the chain below; the hat shows itself armed.
    tilt(0, 0.1);
    EXPECT_FALSE(hold->getIsMyUpdate());
    EXPECT_EQ(hat->getOpacity(), 255);
    tick(20);
    EXPECT_TRUE(played().empty());

    // The chain runs to its end while the tilt is held: control returns to the hat, which arms
    // again, so the next tilted reading starts the chain once more.
    tilt(0, 0.5);
    tick(12);
    EXPECT_EQ(played(), std::vector<int>{14});
    tick();
    EXPECT_FALSE(hat->getIsMyUpdate());
    EXPECT_TRUE(hat->getTiltReleased());
    tilt(0, 0.6);
    EXPECT_TRUE(hold->getIsMyUpdate());

    op()->stopElementArr();
    EXPECT_EQ(hat->getAccelListener(), nullptr);
    // The sensor itself stays on.
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    tilt(0, 0.1);
    tilt(0, 0.5);
    EXPECT_FALSE(hold->getIsMyUpdate());
}

struct TiltCase {
    int direction;
    double x;
    double y;
    bool tilted;
};

class TiltDirectionTest : public RunStepTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltDirectionTest, EachDirectionHasItsAxisAndSide) {
    const TiltCase& c = GetParam();
    ElementNormal* hat = canvasBlock(ELEMENT_WHEN_TILTED);
    setTag(hat, "FileNode_2", c.direction);
    ElementNormal* hold = below(hat, wait("5"));
    op()->runElementArr();
    tick();
    // Armed while the phone already lies that way: the first reading fires.
    tilt(c.x, c.y);
    EXPECT_EQ(hold->getIsMyUpdate(), c.tilted);
}

INSTANTIATE_TEST_SUITE_P(Directions, TiltDirectionTest,
                         ::testing::Values(TiltCase{0, 0, 0.31, true}, TiltCase{0, 0, 0.3, false},
                                           TiltCase{1, 0, -0.31, true}, TiltCase{1, 0, 0.9, false},
                                           TiltCase{2, -0.31, 0, true}, TiltCase{2, 0.5, 0, false},
                                           TiltCase{3, 0.31, 0, true}, TiltCase{3, 0.3, 0, false},
                                           TiltCase{4, 1, 1, false}, TiltCase{-1, -1, -1, false}));

TEST_F(RunStepTest, TheVoiceHatListensInWindowsUntilItHearsItsPhrase) {
    ElementNormal* hat = canvasBlock(ELEMENT_WHEN_VOICE);
    below(hat, sound(15));
    ASSERT_EQ(button(hat, "FileNode_1")->getTitleText(), "forward");
    op()->runElementArr();
    EXPECT_TRUE(java().voiceUitty().isListening());
    EXPECT_TRUE(bubble(hat)->isVisible());

    tick(1, 1.0f / 64);
    EXPECT_EQ(bubbleText(hat)->getString(), "请说话.....");
    // The prompt itself is 14 bytes long, so the bubble takes its width.
    EXPECT_EQ(bubble(hat)->getChildByName("Image_4")->getContentSize().width,
              bubbleText(hat)->getContentSize().width + 130.0f);
    // Three seconds of listening, then half a second of pause, then listening again.
    tick(192, 1.0f / 64);
    EXPECT_FALSE(java().voiceUitty().isListening());
    EXPECT_EQ(hat->getDuration(), 0.5f);
    tick(33, 1.0f / 64);
    EXPECT_TRUE(java().voiceUitty().isListening());
    EXPECT_EQ(hat->getDuration(), 3.0f);
    EXPECT_EQ(java().voiceUitty().listenCount(), 2);

    // A short text keeps the bubble narrow.
    java().voiceUitty().speak("left");
    frame();
    tick(1, 1.0f / 64);
    EXPECT_EQ(bubbleText(hat)->getString(), "left");
    EXPECT_EQ(bubble(hat)->getChildByName("Image_4")->getContentSize().width, 260.0f);
    // Something else is heard: shown, no match; a long text widens the bubble.
    java().voiceUitty().speak("turn left please");
    frame();
    tick(1, 1.0f / 64);
    EXPECT_EQ(bubbleText(hat)->getString(), "turn left please");
    const float width = bubble(hat)->getChildByName("Image_4")->getContentSize().width;
    EXPECT_EQ(width, bubbleText(hat)->getContentSize().width + 130.0f);
    EXPECT_EQ(bubble(hat)->getChildByName("Image_4_0")->getPosition(),
              engine::Vec2((width - 260.0f) * -0.5f + 168.0f, 90.0f));
    EXPECT_TRUE(played().empty());

    java().voiceUitty().speak("go forward");
    frame();
    tick(1, 1.0f / 64);
    EXPECT_EQ(played(), std::vector<int>{15});
    // The chain's end returns to the hat, which listens again with an empty text.
    EXPECT_TRUE(hat->getIsMyUpdate());
    EXPECT_EQ(AudioService::getInstance()->getCharacters(), "");

    // Stopping the run empties and hides the bubble.
    op()->stopElementArr();
    EXPECT_FALSE(bubble(hat)->isVisible());
    EXPECT_EQ(bubbleText(hat)->getString(), "");
}

TEST_F(RunStepTest, BackToStartRestartsTheWholeTreeFromItsTop) {
    ElementNormal* top = sound(16);
    ElementNormal* second = below(top, sound(17));
    ElementNormal* back = below(second, canvasBlock(ELEMENT_BACK_TO_START));
    op()->runElementArr();
    // In list order the whole chain runs in one pass; the top block waits for the next.
    tick();
    EXPECT_EQ(played(), (std::vector<int>{16, 17}));
    EXPECT_TRUE(top->getIsMyUpdate());
    // The top block's outline came on before the back-to-start block's went off.
    EXPECT_EQ(top->getOpacity(), 255);
    EXPECT_EQ(back->getOpacity(), 180);
    tick();
    EXPECT_EQ(played(), (std::vector<int>{16, 17, 16, 17}));
}

TEST_F(RunStepTest, TheRunStartsEveryTopAndDimsEveryBlock) {
    ElementNormal* top = wait("3");
    ElementNormal* inChain = below(top, wait("3"));
    ElementNormal* loose = number(4);
    ElementNormal* slotted = number(2);
    slot(top, slotted);
    op()->runElementArr();
    EXPECT_TRUE(top->getIsMyUpdate());
    EXPECT_TRUE(loose->getIsMyUpdate());
    EXPECT_FALSE(inChain->getIsMyUpdate());
    EXPECT_FALSE(slotted->getIsMyUpdate());
    // The wait takes its slot's value.
    EXPECT_EQ(top->getDuration(), 2.0f);
    EXPECT_EQ(inChain->getOpacity(), 180);
    EXPECT_EQ(top->getOpacity(), 255);
    // A loose value block acts and hands on to nothing.
    tick();
    EXPECT_FALSE(loose->getIsMyUpdate());

    ProgrammingData::getInstance()->setValueVariable(1, 7.0f);
    op()->stopElementArr();
    EXPECT_FALSE(top->getIsMyUpdate());
    EXPECT_EQ(inChain->getOpacity(), 255);
    EXPECT_EQ(ProgrammingData::getInstance()->getValueVariable(1), 0.0f);
}

TEST_F(RunStepTest, StoppingABlockThatNeverRanOnlyResetsIt) {
    ElementNormal* b = canvasBlock(ELEMENT_REPEAT);
    b->setLoopCount(2);
    b->setTiltReleased(false);
    b->setElementActor(sound(1));
    b->stopElement();
    EXPECT_EQ(b->getLoopCount(), 0);
    EXPECT_TRUE(b->getTiltReleased());
    EXPECT_EQ(b->getElementActor(), nullptr);
    EXPECT_EQ(b->getOpacity(), 180);
    EXPECT_TRUE(played().empty());
}

TEST_F(RunStepTest, StoppingATreeReachesItsChainsAndMouthsButNotItsValues) {
    ElementNormal* repeat = canvasBlock(ELEMENT_REPEAT);
    ElementNormal* inside = wait("5");
    mouth(repeat, mouthPiece(repeat), inside);
    ElementNormal* after = below(repeat, wait("5"));
    ElementNormal* value = number(3);
    slot(repeat, value);
    for (ElementUnit* b : {static_cast<ElementUnit*>(repeat), static_cast<ElementUnit*>(inside),
                           static_cast<ElementUnit*>(after), static_cast<ElementUnit*>(value)}) {
        b->runElement();
    }
    repeat->setLoopCount(2);
    repeat->stopElementRecursion();
    EXPECT_FALSE(repeat->getIsMyUpdate());
    EXPECT_EQ(repeat->getLoopCount(), 0);
    EXPECT_FALSE(inside->getIsMyUpdate());
    EXPECT_FALSE(after->getIsMyUpdate());
    EXPECT_TRUE(value->getIsMyUpdate());
}

}  // namespace
