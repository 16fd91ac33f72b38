/*
 * Drives VoiceManager against the silent audio engine and judges it by the calls that engine
 * records and by what ends up in the store. Three switches decide what is heard: one for effects,
 * one for music and one for spoken prompts. The tests follow each switch from its stored value or
 * default, through the open methods that save it and the setters that don't, to the sounds it lets
 * through. Some effects are started directly on the engine, and these count in the record too.
 */
#include <string>
#include <vector>

#include "core/AudioCache.h"
#include "core/VoiceManager.h"
#include "tests/src/core/SoundFixture.h"

namespace {

class VoiceManagerTest : public SoundFixture {};

TEST_F(VoiceManagerTest, EachTypeHasItsFileAndPlaysAsEffectOrMusic) {
    const struct {
        Voice_Type type;
        const char* file;  // "" where the type is neither
    } cases[] = {
        {0, ""},
        {1, "res/music/app_anjian.mp3"},
        {2, "res/music/app_tanchuang.mp3"},
        {3, "res/music/app_xuanzhong.mp3"},
        {4, "res/music/app_shanchu.mp3"},
        {5, "res/music/app_guanbi.mp3"},
        {6, "res/music/app_gengxin.mp3"},
        {7, "res/music/app_chenggong.mp3"},
        {8, "res/music/app_qiehuan.mp3"},
        {9, "res/music/app_tuodong.mp3"},
        {10, "res/music/app_xifu.mp3"},
        {11, "res/music/app_shoubing.mp3"},
        {12, "res/music/app_kaiji.mp3"},
        {13, "res/music/app_bgm.mp3"},
        {14, "res/music/app_biancheng.mp3"},
        {15, "res/music/app_wanfa.mp3"},
        {16, "res/music/app_caozuo.mp3"},
        {17, ""},
        {-1, ""},
    };
    VoiceManager* voice = VoiceManager::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(VoiceManager::getVoiceFile(c.type), c.file);
        // Each case must see only its own calls, or the counts below would add up from one type to
        // the next.
        audio()->clearCalls();
        // Both methods are called for each type, and the one that doesn't fit must stay silent.
        // Type 5 gives one effect and no music, type 14 one track and no effect, and type 17
        // nothing at all.
        voice->playVoice(c.type, true);
        voice->playBackgroundMusic(c.type, true);
        const auto effects = audio()->getCalls(Op::PlayEffect);
        const auto music = audio()->getCalls(Op::PlayBackgroundMusic);
        const bool effect = c.type >= 1 && c.type <= 12;
        const bool track = c.type >= 13 && c.type <= 16;
        // The sizes are asserted, not just expected, because the blocks below read the first
        // entry.
        ASSERT_EQ(effects.size(), effect ? 1u : 0u);
        ASSERT_EQ(music.size(), track ? 1u : 0u);
        if (effect) {
            EXPECT_EQ(effects[0].file, c.file);
            // The engine records a call even when the file can't be found, so the resolved path is
            // what proves the resource is there.
            EXPECT_FALSE(effects[0].fullPath.empty()) << "resource missing";
            EXPECT_TRUE(effects[0].loop);
            EXPECT_EQ(effects[0].pitch, 1.0f);
            EXPECT_EQ(effects[0].pan, 0.0f);
            EXPECT_EQ(effects[0].gain, 1.0f);
        }
        if (track) {
            EXPECT_EQ(music[0].file, c.file);
            EXPECT_FALSE(music[0].fullPath.empty()) << "resource missing";
            EXPECT_TRUE(music[0].loop);
        }
    }
}

TEST_F(VoiceManagerTest, StoredSwitchesSilenceTheirSoundsButNotTheBlockSounds) {
    store()->setBoolForKey("voice", false);
    store()->setBoolForKey("BackgroundMusic", false);
    VoiceManager* voice = VoiceManager::getInstance();
    EXPECT_FALSE(voice->getPlayVoice());
    EXPECT_FALSE(voice->getPlayBackgroundMusic());
    voice->playVoice(1, false);
    // Playing by name has to obey the same switch as playing by type.
    voice->playVoice("set_voice", false);
    voice->playBackgroundMusic(13, true);
    EXPECT_TRUE(audio()->getCalls(Op::PlayEffect).empty());
    EXPECT_TRUE(audio()->getCalls(Op::PlayBackgroundMusic).empty());

    // Sounds played through AudioCache don't ask the switches, so this one gets an id and is the
    // only effect on record.
    EXPECT_NE(AudioCache::getInstance()->playEffect("sound_7.wav", false), 0u);
    ASSERT_EQ(audio()->getCalls(Op::PlayEffect).size(), 1u);
}

TEST_F(VoiceManagerTest, SwitchesStartOnWithoutAStoreAndPromptsStartOff) {
    VoiceManager* voice = VoiceManager::getInstance();
    EXPECT_TRUE(voice->getPlayVoice());
    EXPECT_TRUE(voice->getPlayBackgroundMusic());
    EXPECT_FALSE(voice->getPlayVoiceNavigation());
    voice->playVoiceNavigation("AppName", false);
    voice->playGuide("guide_joystick_4", false);
    // The whole record is empty, so neither prompt method even reached the engine.
    EXPECT_TRUE(audio()->getCalls().empty());
}

TEST_F(VoiceManagerTest, SwitchingSoundsOffStoresItAndStopsTheEffects) {
    VoiceManager* voice = VoiceManager::getInstance();
    // Started on the engine itself, so the switch has to stop effects that VoiceManager did not
    // play.
    const unsigned int id = audio()->playEffect("res/music/app_anjian.mp3", true);
    voice->openVoice(false);
    EXPECT_FALSE(voice->getPlayVoice());
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    store()->reset();  // what a restart reads
    // The fallback is the opposite of the expected value, here and in the later checks of this
    // kind, so a key that was never saved fails the test.
    EXPECT_FALSE(store()->getBoolForKey("voice", true));
    voice->openVoice(true);
    store()->reset();
    EXPECT_TRUE(store()->getBoolForKey("voice", false));
    voice->playVoice(1, false);
    // Two effects: the one started directly at the top and the one just played. The switch adds no
    // sound of its own.
    EXPECT_EQ(audio()->getCalls(Op::PlayEffect).size(), 2u);
}

TEST_F(VoiceManagerTest, MusicSwitchStopsWithoutReleasingAndAlwaysRestartsTheHomeTrack) {
    VoiceManager* voice = VoiceManager::getInstance();
    // Starts with a track other than the home one, so that the restart below can show which file
    // is chosen.
    voice->playBackgroundMusic(16, true);
    voice->openBackgroundMusic(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    const auto stops = audio()->getCalls(Op::StopBackgroundMusic);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_FALSE(stops[0].release);
    store()->reset();
    EXPECT_FALSE(store()->getBoolForKey("BackgroundMusic", true));

    voice->playBackgroundMusic(14, true);
    // Type 14 was asked for while music is off, so it adds no call and must not be remembered for
    // the restart either.
    EXPECT_EQ(audio()->getCalls(Op::PlayBackgroundMusic).size(), 1u);  // only the joystick track so far

    voice->openBackgroundMusic(true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // This is the file of type 13, although 16 was the last to play and 14 the last requested.
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "res/music/app_bgm.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicLoop());
    store()->reset();
    EXPECT_TRUE(store()->getBoolForKey("BackgroundMusic", false));
}

TEST_F(VoiceManagerTest, SettersChangeTheSwitchOnly) {
    VoiceManager* voice = VoiceManager::getInstance();
    const unsigned int id = audio()->playEffect("res/music/app_anjian.mp3");
    voice->setPlayVoice(false);
    voice->setPlayBackgroundMusic(false);
    // The setter leaves a running effect alone, unlike openVoice(false), which stops it.
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    EXPECT_FALSE(store()->hasKey("voice"));
    EXPECT_FALSE(store()->hasKey("BackgroundMusic"));
    voice->playVoice(1);
    // The one call is the effect started directly above; the setter does block new sounds, even
    // though nothing was stored.
    EXPECT_EQ(audio()->getCalls(Op::PlayEffect).size(), 1u);
}

TEST_F(VoiceManagerTest, PromptsByNamePlayOnlyWithBothSwitchesOn) {
    VoiceManager* voice = VoiceManager::getInstance();
    voice->openVoiceNavigation(true);
    EXPECT_TRUE(store()->getBoolForKey("VoiceNavigation", false));
    voice->playVoiceNavigation("app_exit_toast", false);
    // The prompt switch is still on here, so only the effect switch can hold back the second
    // prompt.
    voice->setPlayVoice(false);
    voice->playVoiceNavigation("operate", false);
    const auto effects = audio()->getCalls(Op::PlayEffect);
    // "operate" is missing from the record, which shows the call was dropped before it reached the
    // engine.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "res/music/app_exit_toast.mp3");
    EXPECT_EQ(effects[0].id, 0u);  // no prompt files ship
}

TEST_F(VoiceManagerTest, EffectsByNameAndStopAll) {
    VoiceManager* voice = VoiceManager::getInstance();
    voice->playVoice("app_xifu", false);
    const auto effects = audio()->getCalls(Op::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "res/music/app_xifu.mp3");
    // A file that exists gets an id other than 0, in contrast to the prompt in the test before.
    EXPECT_NE(effects[0].id, 0u);
    voice->stopAllVoice();
    EXPECT_TRUE(audio()->getEffects().empty());
    EXPECT_TRUE(voice->init());
}

}  // namespace
