/*
 * Exercises the actor that each block owns: handing a run on when it ends, filling in parameter
 * widgets, reading numbers and showing the running outline. A run travels along links between
 * blocks, carrying the stepping flag and the motion streak to the return-to block or the block
 * below, and the voice hat ties the end of its chain back to itself. Colours, texts, heard words
 * and the shader program sit in singletons, so what a test sets there reaches beyond the block it
 * was set for.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../ProgrammingFixture.h"
#include "core/CommonManager.h"
#include "engine/loader/Timeline.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/MotionStreak.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "platform/AudioService.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/workspace/DeviceColorTable.h"

namespace {

using engine::Vec2;

using ActorTest = ProgrammingFixture;

// Both links are set at first, so the first call shows which one wins; clearing the return link on
// the same block then shows the fallback.
TEST_F(ActorTest, HandingOnPrefersTheReturnToBlockThenTheBlockBelow) {
    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* below = block(ELEMENT_WAIT);
    ElementNormal* back = block(ELEMENT_WHEN_LIGHT);
    a->setChildrenBottom(below);
    a->setElementActor(back);
    engine::MotionStreak* streak = engine::MotionStreak::create(1, 1, 1, engine::Color3B::WHITE, "ui/Programming/ui_pro_voice_001.png");
    a->setMotionStreak(streak);

    a->getActor()->exitCurrentActor();
    EXPECT_TRUE(back->getIsMyUpdate());
    EXPECT_EQ(back->getMotionStreak(), streak);
    EXPECT_FALSE(below->getIsMyUpdate());

    // The second call passes on the same streak again, so the ending block has to keep its pointer
    // to it after handing on.
    a->setElementActor(nullptr);
    a->getActor()->exitCurrentActor();
    EXPECT_TRUE(below->getIsMyUpdate());
    EXPECT_EQ(below->getMotionStreak(), streak);
    // Started: its wait comes from its actor, stepping is on and its outline shows.
    EXPECT_EQ(below->getElapsed(), 0.0f);
    EXPECT_EQ(below->getOpacity(), 255);
}

// With neither link set, ending changes no stepping flag. The second block exists but is not
// linked, and being present is not enough to be started.
TEST_F(ActorTest, AtAChainsEndNothingIsStarted) {
    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* other = block(ELEMENT_WAIT);
    a->getActor()->exitCurrentActor();
    EXPECT_FALSE(a->getIsMyUpdate());
    EXPECT_FALSE(other->getIsMyUpdate());
    // An actor outside any block has nobody to hand on to.
    BaseProgrammingActor lonely;
    // getElement() is null for such an actor, so the call has to return before it reaches for a
    // block's links.
    lonely.exitCurrentActor();
}

// The index picks a row of DeviceColorTable, and the tint lands on Button_1 inside the parameter
// node handed to initColor.
TEST_F(ActorTest, TheColourTintComesFromTheTableForIndices0To13Only) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    engine::Node* colour = motor->getSceneRoot()->getChildByName("FileNode_Color");
    auto* button = static_cast<engine::ui::Button*>(colour->getChildByName("Button_1"));
    BaseProgrammingActor* actor = motor->getActor();
    // 13 has to stay last here: the next loop expects the button to show entry 13 after every
    // out-of-range index.
    for (int index : {0, 3, 13}) {
        actor->setColorIndex(index);
        actor->initColor(colour);
        EXPECT_EQ(button->getColor(), DeviceColorTable::getColor(index)) << index;
    }
    for (int index : {14, 255, -1}) {
        actor->setColorIndex(index);
        actor->initColor(colour);
        EXPECT_EQ(button->getColor(), DeviceColorTable::getColor(13)) << index;
    }
    // A null parameter node is accepted; the check is that the call returns.
    actor->initColor(nullptr);
}

// A sound block reuses the colour index as its sound number. It starts at 7, and setting 12 makes
// initMusic look up the key MusicName12 and write that text on the button.
TEST_F(ActorTest, TheSoundNameIsTheTextOfItsKey) {
    ElementNormal* sound = block(ELEMENT_PLAY_SOUND);
    engine::Node* parameter = sound->getSceneRoot()->getChildByName("FileNode_2");
    BaseProgrammingActor* actor = sound->getActor();
    EXPECT_EQ(actor->getColorIndex(), 7);
    actor->setColorIndex(12);
    actor->initMusic(parameter);
    EXPECT_EQ(static_cast<engine::ui::Button*>(parameter->getChildByName("Button_1"))->getTitleText(),
              CommonManager::getInstance()->getStringByName("MusicName12"));
}

// A default-built actor answers zero or null and its run, stop, copy and text calls return without
// a block. The value is the exception: it is stored and read back.
TEST_F(ActorTest, TheBaseDoesNothingOfItsOwn) {
    BaseProgrammingActor actor;
    EXPECT_EQ(actor.getDuration(), 0.0f);
    EXPECT_EQ(actor.getNumber(), 0);
    EXPECT_EQ(actor.getValue(), 0);
    actor.setValue(4);
    EXPECT_EQ(actor.getValue(), 4);
    actor.runProActor();
    actor.stopProActor();
    actor.copyActorData(nullptr);
    actor.changeText();
    EXPECT_EQ(actor.getDelegate(), nullptr);
    EXPECT_EQ(actor.getElement(), nullptr);
    EXPECT_EQ(actor.getParameterButton("FileNode_1"), nullptr);
    EXPECT_EQ(actor.getCentrValue(), 0);
}

TEST_F(ActorTest, FirstColourIndicesOfTheKinds) {
    // Indexed by kind, so entry 0 is filler and the loop starts at 1. Kind 2 starts at 10 and kind
    // 15 at 7.
    const int expected[22] = {0, 0, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 1, 7, 1, 1, 1, 1, 1, 1};
    for (eElementIndex kind = 1; kind <= 21; ++kind) EXPECT_EQ(block(kind)->getActor()->getColorIndex(), expected[kind]) << kind;
    // A motor block takes the colour of the first module the controller reported.
    DeviceInfo module;
    module.id = 1;
    module.colorId = 9;
    // The list lives in a singleton and is read when a block is made, so the loop above has to run
    // before a module is reported.
    CommonManager::getInstance()->setDeviceList({module});
    EXPECT_EQ(block(ELEMENT_MOTOR_SPEED)->getActor()->getColorIndex(), 9);
}

// Leading blanks and one sign are accepted, reading stops at the first character that is no digit,
// and no digits at all gives 0. Values outside int are clamped: 2147483648 is one above INT_MAX
// and becomes INT_MAX, while -2147483648 still fits exactly.
TEST_F(ActorTest, TextsReadAsNumbersByTheirLeadingDigits) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"50", 50}, Case{"-30", -30}, Case{"+7", 7}, Case{"  12", 12}, Case{"1.5", 1},
                          Case{"3abc", 3}, Case{"abc", 0}, Case{"", 0}, Case{"-", 0}, Case{"99999999999", INT_MAX},
                          Case{"-99999999999", INT_MIN}, Case{"2147483648", INT_MAX}, Case{"-2147483648", INT_MIN}}) {
        EXPECT_EQ(BaseProgrammingActor::readNumber(c.text), c.value) << c.text;
    }
}

TEST_F(ActorTest, SlotValuesComeFromTheActorsOfTheValueBlocks) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    // Empty slots read as 0, not as the 50 shown on the input button.
    EXPECT_EQ(motor->getActor()->getCentrValue(), 0);
    EXPECT_EQ(motor->getActor()->getCentr2Value(), 0);
    motor->setChildrenCentr(block(ELEMENT_NUMBER));
    EXPECT_EQ(motor->getActor()->getCentrValue(), 0);  // the base's value until the kinds say more
    EXPECT_EQ(motor->getActor()->getParameterButton("vacancy_input")->getTitleText(), "50");
}

TEST_F(ActorTest, TheOutlineShowsOnEveryPieceWhileTheBlockRuns) {
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    repeat->showEffectOutline(true);
    EXPECT_EQ(repeat->getOpacity(), 255);
    // Fetched after the outline is switched on, because showing it is what puts the program in the
    // cache.
    engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram(shaderNameStroke);
    ASSERT_NE(program, nullptr);
    engine::GLProgramState* first = nullptr;
    for (const auto& piece : repeat->getImages()) {
        engine::GLProgramState* state = piece->getImage()->getGLProgramState();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getGLProgram(), program);
        EXPECT_EQ(state->getUniformFloat("outlineSize"), 10.0f);
        EXPECT_EQ(state->getUniformVec3("outlineColor"), engine::Vec3(0, 1, 0));
        EXPECT_EQ(state->getUniformVec2("textureSize"), Vec2(710, 276));
        EXPECT_EQ(state->getUniformVec3("foregroundColor"), engine::Vec3(1, 1, 1));
        EXPECT_NE(state, first);  // each piece has its own copy
        // The variable trails one piece behind, so neighbours are compared. Uniforms belong to the
        // program state, and a shared one would carry a change to every piece using it.
        first = state;
    }
    // The program is built once and then taken from the cache.
    block(ELEMENT_WAIT)->showEffectOutline(true);
    EXPECT_EQ(engine::GLProgramCache::getInstance()->getGLProgram(shaderNameStroke), program);

    // Switching off lowers the opacity from 255 to 180 and puts the engine's stock vertex shader
    // back on the pieces.
    repeat->showEffectOutline(false);
    EXPECT_EQ(repeat->getOpacity(), 180);
    for (const auto& piece : repeat->getImages()) {
        EXPECT_EQ(piece->getImage()->getGLProgramState()->getGLProgram()->getVertexSource(),
                  engine::GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT);
    }
}

TEST_F(ActorTest, TheVoiceHatStartsListeningWithItsBubble) {
    ElementNormal* hat = block(ELEMENT_WHEN_VOICE);
    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* b = block(ELEMENT_WAIT);
    hat->setChildrenBottom(a);
    a->setChildrenBottom(b);
    // Leftover words and a loop count of 4 are planted so that the resets done by runElement() are
    // visible.
    AudioService::getInstance()->setCharacters("old words");
    hat->setLoopCount(4);
    hat->runElement();
    EXPECT_TRUE(hat->getIsMyUpdate());
    EXPECT_EQ(hat->getLoopCount(), 0);
    EXPECT_EQ(AudioService::getInstance()->getCharacters(), "");
    // The last block of the chain gets the hat as its return-to block, which is how the end of the
    // chain re-arms listening.
    EXPECT_EQ(b->getElementActor(), hat);
    engine::Node* bubble = hat->getSceneRoot()->getChildByName("Node_2");
    EXPECT_TRUE(bubble->isVisible());
    engine::Node* sprite = bubble->getChildByName("Sprite_1");
    ASSERT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // Re-armed after its chain, the hat replaces its animation instead of adding one.
    hat->runElement();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // The tag is how a rerun finds the animation it has to replace.
    auto* timeline = dynamic_cast<engine::Timeline*>(sprite->getActionByTag(2101));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_TRUE(timeline->hasAnimation("voice_animation0"));
}

}  // namespace
