/*
 * Checks the blocks that yield a number and the blocks that store one, by building them on a
 * canvas and asking their actors. A value block is read through getNumber, which works from the
 * slots, tags and sensor readings of that moment, so tests edit a block and ask again. Variable
 * blocks act through runProActor and leave their result in the ProgrammingData singleton, where a
 * reading block finds it by id. The later tests cover whole runs through the element operation,
 * the parameters a fresh block starts with, and retitling after a language change.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Random.h"
#include "engine/math/Acceleration.h"
#include "programming/model/ElementMenu.h"
#include "programming/model/ProgrammingActor18.h"
#include "programming/model/ProgrammingData.h"
#include "src/programming/RunFixture.h"

namespace {

// The value blocks answer when asked; the variable blocks write the program data.
class ValueActorsTest : public RunFixture {
protected:
    static int valueOf(ElementUnit* b) { return b->getActor()->getNumber(); }
    // A null operand leaves its slot empty, and a negative tag leaves the operator the kind starts
    // with. The tag goes to "FileNode_list", so this helper suits kinds that choose their operator
    // there.
    ElementNormal* twoSlots(eElementIndex kind, ElementUnit* a, ElementUnit* b, int tag = -1) {
        ElementNormal* block = canvasBlock(kind);
        if (a) slot(block, a);
        if (b) slot2(block, b);
        if (tag >= 0) setTag(block, "FileNode_list", tag);
        return block;
    }
    static ProgrammingData* data() { return ProgrammingData::getInstance(); }
};

TEST_F(ValueActorsTest, CompareAndArithmeticReadTheirSlotsEveryTime) {
    ElementNormal* left = number(3);
    ElementNormal* greater = twoSlots(ELEMENT_COMPARE, left, nullptr, 0);
    // An empty second slot compares with 0.
    EXPECT_EQ(valueOf(greater), 1);
    // Editing the number inside the slot is enough to change the answer: 3 > 0 gave 1, and -3 > 0
    // gives 0 with no rebuilding of the outer block.
    setTitle(left, "FileNode_1", "-3");
    EXPECT_EQ(valueOf(greater), 0);

    // Tag 3 divides and drops the fraction, so 7 / 2 answers 3.
    ElementNormal* quotient = twoSlots(ELEMENT_ARITHMETIC, number(7), number(2), 3);
    EXPECT_EQ(valueOf(quotient), 3);
    // Nested: (7 / 2) * 4.
    ElementNormal* product = twoSlots(ELEMENT_ARITHMETIC, quotient, number(4), 2);
    // The inner block hands on its whole number: 3 * 4 = 12, where an unrounded 3.5 would have
    // given 14.
    EXPECT_EQ(valueOf(product), 12);
}

TEST_F(ValueActorsTest, RandomCoversItsBoundsInclusive) {
    // A fixed seed makes the 400 draws per case repeatable, so a bound that is reached once is
    // reached in each run of the test.
    engine::Random::getInstance()->seed(7);
    struct Case {
        int a;
        bool second;
        int b;
        int lo;
        int hi;
    } const cases[] = {{1, true, 6, 1, 6},
                       // An empty second slot is a bound of 0: 5 - 5u, so 5 itself only for a draw of 0.
                       {5, false, 0, 0, 4},
                       {-3, true, -1, -3, -1},
                       {4, true, 4, 4, 4}};
    for (const Case& c : cases) {
        ElementNormal* random = twoSlots(ELEMENT_RANDOM, number(c.a), c.second ? number(c.b) : nullptr);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(valueOf(random));
        EXPECT_EQ(*seen.begin(), c.lo) << c.a << ".." << c.b;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.a << ".." << c.b;
        // The set is sorted and free of duplicates, so its ends are the least and greatest draw.
        // The size then rules out gaps between them: -3..-1 must give -1 - -3 + 1 = 3 different
        // values.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
    }
}

TEST_F(ValueActorsTest, TheTiltValueIsTheLastReadingInHundredthsOfG) {
    ElementNormal* axis = canvasBlock(ELEMENT_TILT_VALUE);
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    // Before a reading arrives the block answers 0.
    EXPECT_EQ(valueOf(axis), 0);
    engine::Device::getInstance()->injectAcceleration(engine::Acceleration{0.25, -0.5, 1.0, 0.0});
    // The untouched tag picks x: 0.25 g times 100 is 25. Tags 1 and 2 pick y and z from the same
    // reading, with no new injection needed.
    EXPECT_EQ(valueOf(axis), 25);
    setTag(axis, "FileNode_1", 1);
    EXPECT_EQ(valueOf(axis), -50);
    setTag(axis, "FileNode_1", 2);
    EXPECT_EQ(valueOf(axis), 100);
    // Another tag answers the value last read.
    setTag(axis, "FileNode_1", 7);
    // This relies on the z value having been asked for just before; without that call there would
    // be no 100 to repeat.
    EXPECT_EQ(valueOf(axis), 100);
    // An absurd reading is held to the int range.
    engine::Device::getInstance()->injectAcceleration(engine::Acceleration{1e300, 0, 0, 0});
    // Back to the x axis first, because tag 7 would keep answering the old 100 and hide the new
    // reading.
    setTag(axis, "FileNode_1", 0);
    EXPECT_EQ(valueOf(axis), INT_MAX);
}

TEST_F(ValueActorsTest, OnlyCanvasTiltValuesListen) {
    // The sensor is switched on by hand so that a 0 below means the palette block did not listen,
    // not that no reading was delivered. A listening block would answer 50.
    engine::Device::setAccelerometerEnabled(true);
    ElementMenu* palette = ElementMenu::create();
    canvas_->addChild(palette);
    palette->initElementByIndex(ELEMENT_TILT_VALUE);
    engine::Device::getInstance()->injectAcceleration(engine::Acceleration{0.5, 0, 0, 0});
    EXPECT_EQ(palette->getActor()->getNumber(), 0);
}

TEST_F(ValueActorsTest, TheLevelsComeFromThePhone) {
    // The phone's levels arrive as text: "63.7" loses its fraction and becomes 63, and text
    // without a number becomes 0.
    java().sdkCommonUtils().settings().soundLevel = "63.7";
    java().sdkCommonUtils().settings().lightLevel = "none";
    EXPECT_EQ(valueOf(canvasBlock(ELEMENT_SOUND_LEVEL)), 63);
    EXPECT_EQ(valueOf(canvasBlock(ELEMENT_LIGHT_LEVEL)), 0);
}

TEST_F(ValueActorsTest, VariablesAreSetChangedAndRead) {
    ElementNormal* set = canvasBlock(ELEMENT_SET_VARIABLE);
    // The variable's id is the tag of "FileNode_2" in the set and change blocks but of
    // "FileNode_1" in the reading block. All three must be 2 here to share one variable.
    setTag(set, "FileNode_2", 2);
    slot(set, number(5));
    ElementNormal* change = canvasBlock(ELEMENT_CHANGE_VARIABLE);
    setTag(change, "FileNode_2", 2);
    // The tag of "FileNode_3" chooses the operation; 1 subtracts the slot's number from the
    // variable, so 5 becomes 3.
    setTag(change, "FileNode_3", 1);
    slot(change, number(2));
    ElementNormal* read = canvasBlock(ELEMENT_VARIABLE);
    setTag(read, "FileNode_1", 2);

    set->getActor()->runProActor();
    EXPECT_EQ(data()->getValueVariable(2), 5.0f);
    EXPECT_EQ(valueOf(read), 5);
    change->getActor()->runProActor();
    EXPECT_EQ(data()->getValueVariable(2), 3.0f);
    // Divide: 3 / 2 stored as 1; an empty operand slot counts as 0.
    setTag(change, "FileNode_3", 3);
    change->getActor()->runProActor();
    EXPECT_EQ(data()->getValueVariable(2), 1.0f);
    // Asked for its number, the change block answers its operand 2, not the 1 it has just stored.
    EXPECT_EQ(change->getActor()->getNumber(), 2);

    // 5 / 2 stores 2; an unknown id reads 0 and takes no value.
    data()->setValueVariable(2, 5.0f);
    change->getActor()->runProActor();
    EXPECT_EQ(data()->getValueVariable(2), 2.0f);
    setTag(set, "FileNode_2", 99999);
    set->getActor()->runProActor();
    EXPECT_EQ(data()->getValueVariable(99999), 0.0f);
}

TEST_F(ValueActorsTest, ARunThatSetsAVariableAndThenStopsLeavesItAtZero) {
    ElementNormal* set = canvasBlock(ELEMENT_SET_VARIABLE);
    // No variable is chosen, so the block writes id 0, the one it starts with.
    slot(set, number(9));
    op()->runElementArr();
    tick();
    // The value must be looked at before the stop, which puts the variable back to 0.
    EXPECT_EQ(data()->getValueVariable(0), 9.0f);
    op()->stopElementArr();
    EXPECT_EQ(data()->getValueVariable(0), 0.0f);
}

TEST_F(ValueActorsTest, TheFirstParametersOfTheKinds) {
    EXPECT_EQ(button(canvasBlock(ELEMENT_VARIABLE), "FileNode_1")->getTitleText(), "Variable A");
    ElementNormal* set = canvasBlock(ELEMENT_SET_VARIABLE);
    EXPECT_EQ(button(set, "FileNode_2")->getTitleText(), "Variable A");
    EXPECT_EQ(button(set, "FileNode_2")->getContentSize(), engine::Size(148, 68));
    EXPECT_EQ(button(canvasBlock(ELEMENT_TILT_VALUE), "FileNode_1")->getTitleText(), "Tilt X");
    EXPECT_EQ(button(canvasBlock(ELEMENT_WHEN_TILTED), "FileNode_2")->getTitleText(), "Tilt forward");
    EXPECT_EQ(button(canvasBlock(ELEMENT_WHEN_VOICE), "FileNode_1")->getTitleText(), "forward");
    EXPECT_EQ(button(canvasBlock(ELEMENT_PLAY_SOUND), "FileNode_2")->getTitleText(), "Cat");
    EXPECT_EQ(button(canvasBlock(ELEMENT_WAIT), "vacancy_input")->getTitleText(), "2");
}

TEST_F(ValueActorsTest, ALanguageChangeRetitlesBuiltInNamesOnly) {
    ElementNormal* builtIn = canvasBlock(ELEMENT_VARIABLE);
    // Built-in variables are lettered from A at tag 0, so tag 3 is D.
    setTag(builtIn, "FileNode_1", 3);
    ElementNormal* custom = canvasBlock(ELEMENT_CHANGE_VARIABLE);
    // An id far beyond the lettered ones, like the negative one below, marks a title that is kept
    // as it is.
    setTag(custom, "FileNode_2", 1700000000);
    setTitle(custom, "FileNode_2", "speed");
    ElementNormal* negative = canvasBlock(ELEMENT_SET_VARIABLE);
    setTag(negative, "FileNode_2", -1);
    setTitle(negative, "FileNode_2", "odd");
    ElementNormal* axis = canvasBlock(ELEMENT_TILT_VALUE);
    setTag(axis, "FileNode_1", 2);
    ElementNormal* tiltHat = canvasBlock(ELEMENT_WHEN_TILTED);
    setTag(tiltHat, "FileNode_2", 3);
    ElementNormal* music = canvasBlock(ELEMENT_PLAY_SOUND);
    // For a sound block the choice is set through the actor's colour index, and its title comes
    // from the text key ending in that number.
    music->getActor()->setColorIndex(8);

    // The new texts must be loaded before changeText asks for them. The expected strings are
    // looked up afterwards too, so both sides use the new language.
    CommonManager::getInstance()->language = LANGUAGE_CH;
    CommonManager::getInstance()->loadingLangue();
    op()->changeText();
    const auto text = [](const char* key) { return CommonManager::getInstance()->getStringByName(key); };
    EXPECT_EQ(button(builtIn, "FileNode_1")->getTitleText(), text("variables") + "D");
    EXPECT_EQ(button(custom, "FileNode_2")->getTitleText(), "speed");
    EXPECT_EQ(button(negative, "FileNode_2")->getTitleText(), "odd");
    EXPECT_EQ(button(axis, "FileNode_1")->getTitleText(), text("gyro") + "Z");
    EXPECT_EQ(button(tiltHat, "FileNode_2")->getTitleText(), text("equipmentDirection3"));
    EXPECT_EQ(button(music, "FileNode_2")->getTitleText(), text("MusicName8"));
    EXPECT_EQ(music->getActor()->getColorIndex(), 8);
}

TEST_F(ValueActorsTest, SoundBlocksPlayTheirSoundAndHandOnAtOnce) {
    ElementNormal* first = sound(20);
    ElementNormal* second = below(first, sound(21));
    op()->runElementArr();
    tick();
    EXPECT_EQ(played(), (std::vector<int>{20, 21}));
    // One tick was enough for both blocks, and the second has already finished updating: neither
    // waits for its sound to end.
    EXPECT_FALSE(second->getIsMyUpdate());
    const auto calls = engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect);
    // Stops the test here when nothing was played, since back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().loop);
}

}  // namespace
