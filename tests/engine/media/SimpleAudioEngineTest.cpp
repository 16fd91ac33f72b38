/*
 * Drives the shared SimpleAudioEngine and checks both its current state and the record it keeps of
 * each request. The fixture creates a resource folder with a few sound files and makes FileUtils
 * look there, so names resolve as they would in an app. A test plays, pauses or stops sounds, then
 * reads effects, music state and getCalls. Because the engine and FileUtils are shared instances,
 * each test must leave them reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::SimpleAudioEngine;
using Op = engine::SimpleAudioEngine::Op;
using MusicState = engine::SimpleAudioEngine::MusicState;

namespace {

class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TempFolder::make("orrin-audio");
        ASSERT_FALSE(dir_.empty());
        // File names are appended to dir_ directly, so the folder name has to end with a
        // separator.
        fs::create_directories(dir_ + "res/music");
        for (const char* name : {"res/music/sound_1.wav", "res/music/app_bgm.mp3", "res/music/app_wanfa.mp3"}) {
            // The content is just a word, not audio data: the tests need files that exist, not
            // ones that can be decoded.
            std::ofstream(dir_ + name) << "sound";
        }
        FileUtils::getInstance()->setResourceRoot(dir_);
        // Lets "music/sound_1.wav" and "res/music/sound_1.wav" both lead to the same file.
        FileUtils::getInstance()->addSearchPath("res");
    }
    void TearDown() override {
        // The engine outlives the fixture. Without this reset, ids and recorded calls would run
        // on, and the tests that expect an id of 1 or an exact number of calls would depend on the
        // order of the tests.
        audio_->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(dir_);
    }

    SimpleAudioEngine* audio_ = SimpleAudioEngine::getInstance();
    std::string dir_;
};

TEST_F(SimpleAudioEngineTest, EffectsAreRecordedWithTheirParametersAndIds) {
    unsigned int first = audio_->playEffect("music/sound_1.wav", false, 1.0f, 0.0f, 1.0f);
    unsigned int second = audio_->playEffect("res/music/sound_1.wav", true, 1.5f, -0.5f, 0.25f);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    ASSERT_EQ(audio_->getCalls().size(), 2u);
    const SimpleAudioEngine::Call& call = audio_->getCalls()[1];
    EXPECT_EQ(call.op, Op::PlayEffect);
    // The record keeps the name as the caller wrote it, next to the full path it was resolved to.
    EXPECT_EQ(call.file, "res/music/sound_1.wav");
    EXPECT_EQ(call.fullPath, dir_ + "res/music/sound_1.wav");
    EXPECT_TRUE(call.loop);
    EXPECT_EQ(call.pitch, 1.5f);
    EXPECT_EQ(call.pan, -0.5f);
    EXPECT_EQ(call.gain, 0.25f);
    EXPECT_EQ(call.id, 2u);

    audio_->pauseEffect(second);
    EXPECT_TRUE(audio_->getEffect(second)->paused);
    // Covers all effects at once; the first was not paused and simply plays on.
    audio_->resumeAllEffects();
    EXPECT_FALSE(audio_->getEffect(second)->paused);
    audio_->stopEffect(first);
    EXPECT_FALSE(audio_->isEffectPlaying(first));
    EXPECT_TRUE(audio_->isEffectPlaying(second));
    audio_->stopEffect(99);  // unknown ids are harmless
    // Playing a block sound stops the others first: what remains is the new one only.
    audio_->stopAllEffects();
    unsigned int third = audio_->playEffect("music/sound_1.wav");
    EXPECT_EQ(audio_->getEffects().size(), 1u);
    EXPECT_EQ(third, 3u) << "ids are not reused";
    EXPECT_EQ(audio_->getCalls(Op::StopAllEffects).size(), 1u);
}

TEST_F(SimpleAudioEngineTest, MissingFilesPlayNothingAndLog) {
    testing::internal::CaptureStderr();
    // 0 is the failure value. It cannot be mistaken for an effect, since real ids start at 1.
    EXPECT_EQ(audio_->playEffect("music/sound_2.wav"), 0u);
    EXPECT_EQ(audio_->playEffect(""), 0u);
    EXPECT_EQ(audio_->playEffect(dir_ + "res/music/gone.wav"), 0u) << "an absolute name must exist too";
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("music/sound_2.wav"), std::string::npos);
    EXPECT_TRUE(audio_->getEffects().empty());
    // Failed attempts are recorded as well, with id 0 and an empty full path.
    ASSERT_EQ(audio_->getCalls().size(), 3u);
    EXPECT_EQ(audio_->getCalls()[0].id, 0u);
    EXPECT_EQ(audio_->getCalls()[0].fullPath, "");

    audio_->playBackgroundMusic("res/music/app_bgm.mp3", true);
    // The second capture starts after the valid track has begun, so the text it holds belongs to
    // the absent file alone.
    testing::internal::CaptureStderr();
    audio_->playBackgroundMusic("res/music/absent.mp3", true);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying()) << "the old track stopped, the new one is missing";
    EXPECT_EQ(audio_->getBackgroundMusicFile(), "");
}

TEST_F(SimpleAudioEngineTest, BackgroundMusicStates) {
    audio_->playBackgroundMusic("res/music/app_bgm.mp3", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio_->isBackgroundMusicLoop());
    audio_->pauseBackgroundMusic();
    EXPECT_EQ(audio_->getBackgroundMusicState(), MusicState::Paused);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    // A new track replaces the old; stopping without release keeps it loaded.
    audio_->playBackgroundMusicAtTime("res/music/app_wanfa.mp3", 2.5f);
    EXPECT_EQ(audio_->getBackgroundMusicFile(), "res/music/app_wanfa.mp3");
    EXPECT_EQ(audio_->getBackgroundMusicStartTime(), 2.5f);
    // The loop flag of the first track does not carry over to the one that replaced it.
    EXPECT_FALSE(audio_->isBackgroundMusicLoop());
    audio_->stopBackgroundMusic();
    EXPECT_EQ(audio_->getBackgroundMusicState(), MusicState::Stopped);
    EXPECT_EQ(audio_->getBackgroundMusicFile(), "res/music/app_wanfa.mp3");
    audio_->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying()) << "a stopped track does not resume";
    // With release the file name is dropped too, while the plain stop above kept it.
    audio_->stopBackgroundMusic(true);
    EXPECT_EQ(audio_->getBackgroundMusicFile(), "");

    auto stops = audio_->getCalls(Op::StopBackgroundMusic);
    // Just the two explicit stops count; replacing the first track with the second added no stop
    // entry.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FALSE(stops[0].release);
    EXPECT_TRUE(stops[1].release);
    // Playing from a given time is recorded under the same Op as ordinary playing, so it is the
    // second entry.
    EXPECT_EQ(audio_->getCalls(Op::PlayBackgroundMusic)[1].seconds, 2.5f);
}

TEST_F(SimpleAudioEngineTest, VolumesAreClampedAndResetRestoresTheStart) {
    // Volumes are limited to the range 0 to 1: 1.7 becomes 1 and -1 becomes 0.
    audio_->setEffectsVolume(1.7f);
    audio_->setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(audio_->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);
    audio_->playEffect("music/sound_1.wav");
    // Clears the record, puts the music volume back to 1 and restarts the ids, so the next effect
    // is number 1 again.
    audio_->reset();
    EXPECT_TRUE(audio_->getCalls().empty());
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio_->playEffect("music/sound_1.wav"), 1u);
}

}  // namespace
