/*
 * Drives the audio cache against a recording audio engine and checks both the resulting playback
 * state and the order of the engine calls. Playing an effect first stops the effects already
 * running, then starts the file under the music folder, and an id of 0 means nothing was started.
 */
#include <string>

#include "core/AudioCache.h"
#include "tests/src/core/SoundFixture.h"

namespace {

class AudioCacheTest : public SoundFixture {};

TEST_F(AudioCacheTest, EachBlockSoundCutsOffTheOneBefore) {
    AudioCache* cache = AudioCache::getInstance();
    const unsigned int first = cache->playEffect("sound_7.wav", false);
    ASSERT_NE(first, 0u);
    const unsigned int second = cache->playEffect("sound_33.wav", false);
    ASSERT_NE(second, 0u);
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    EXPECT_TRUE(audio()->isEffectPlaying(second));

    const auto& calls = audio()->getCalls();
    // Two plays give four calls, a stop before each start. Were the order reversed, the stop would
    // silence the sound just started.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, Op::StopAllEffects);
    EXPECT_EQ(calls[1].op, Op::PlayEffect);
    EXPECT_EQ(calls[1].file, "music/sound_7.wav");
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[1].pitch, 1.0f);
    EXPECT_EQ(calls[1].pan, 0.0f);
    EXPECT_EQ(calls[1].gain, 1.0f);
    EXPECT_EQ(calls[2].op, Op::StopAllEffects);
    EXPECT_EQ(calls[3].file, "music/sound_33.wav");
}

TEST_F(AudioCacheTest, EveryOfferedBlockSoundIsThere) {
    // Covers the 27 names from sound_7.wav to sound_33.wav, so a file missing from the resources
    // is reported by name.
    for (int id = 7; id <= 33; ++id) {
        const std::string name = "sound_" + std::to_string(id) + ".wav";
        EXPECT_NE(AudioCache::getInstance()->playEffect(name, false), 0u) << name;
    }
}

TEST_F(AudioCacheTest, AMissingSoundStillStopsTheOthersAndPlaysNothing) {
    AudioCache* cache = AudioCache::getInstance();
    // Looped, so it cannot simply have run out by itself when the check below finds it stopped.
    const unsigned int playing = cache->playEffect("sound_8.wav", true);
    EXPECT_EQ(cache->playEffect("sound_99.wav", false), 0u);
    EXPECT_FALSE(audio()->isEffectPlaying(playing));
    EXPECT_TRUE(audio()->getEffects().empty());
}

TEST_F(AudioCacheTest, PathsAndTheRemainingOperations) {
    AudioCache* cache = AudioCache::getInstance();
    EXPECT_EQ(cache->fullPathForAudioName("sound_9.wav"), "music/sound_9.wav");
    const unsigned int id = cache->playEffect("sound_9.wav", true);
    cache->stopEffect(id);
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    cache->playBackgroundMusic("sound_10.wav", true);
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "music/sound_10.wav");
    cache->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    ASSERT_EQ(audio()->getCalls(Op::StopBackgroundMusic).size(), 1u);
    // The release flag given to the cache must reach the engine unchanged.
    EXPECT_TRUE(audio()->getCalls(Op::StopBackgroundMusic)[0].release);
    cache->playEffect("sound_11.wav");
    cache->stopAllEffects();
    EXPECT_TRUE(audio()->getEffects().empty());

    // After destruction the next request has to build a new instance, not hand back the old
    // pointer.
    AudioCache::destroyInstance();
    EXPECT_NE(AudioCache::getInstance(), nullptr);
}

}  // namespace
