/*
 * Plays sounds by type number or by file name and keeps the switches that decide whether they are
 * heard. A play call asks its switch through the virtual getter, checks the type if it has one,
 * then hands a path under "res/music/" to the audio engine. The open calls change a switch in
 * memory, write it to the user defaults and, for sound and music, also act on what is playing.
 */
#include "core/VoiceManager.h"

#include <new>

#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"

namespace {

constexpr const char* kVoiceKey = "voice";
constexpr const char* kMusicKey = "BackgroundMusic";
constexpr const char* kNavigationKey = "VoiceNavigation";

// In Voice_Type order, with each type at index type - 1: type 13 finds app_bgm.mp3 at index 12. A
// new type needs its file at the matching place.
constexpr const char* kFiles[] = {
    "res/music/app_anjian.mp3",   "res/music/app_tanchuang.mp3", "res/music/app_xuanzhong.mp3",
    "res/music/app_shanchu.mp3",  "res/music/app_guanbi.mp3",    "res/music/app_gengxin.mp3",
    "res/music/app_chenggong.mp3", "res/music/app_qiehuan.mp3",  "res/music/app_tuodong.mp3",
    "res/music/app_xifu.mp3",     "res/music/app_shoubing.mp3",  "res/music/app_kaiji.mp3",
    "res/music/app_bgm.mp3",      "res/music/app_biancheng.mp3", "res/music/app_wanfa.mp3",
    "res/music/app_caozuo.mp3",
};

bool isEffect(Voice_Type type) { return type >= VOICE_KEY_PRESS && type <= VOICE_POWER_ON; }
bool isMusic(Voice_Type type) { return type >= MUSIC_HOME && type <= MUSIC_JOYSTICK; }

engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

}  // namespace

VoiceManager* VoiceManager::getInstance() {
    // Created on the first call and never deleted; the constructor has read the switches before a
    // caller gets the pointer.
    static VoiceManager* instance = new (std::nothrow) VoiceManager();
    return instance;
}

VoiceManager::VoiceManager() { readSwitches(); }

void VoiceManager::readSwitches() {
    auto* store = engine::UserDefault::getInstance();
    // A key that was never stored reads true, so both switches start on.
    playVoice_ = store->getBoolForKey(kVoiceKey, true);
    playBackgroundMusic_ = store->getBoolForKey(kMusicKey, true);
}

bool VoiceManager::init() {
    readSwitches();
    return true;
}

std::string VoiceManager::getVoiceFile(Voice_Type type) {
    // Keeps the index within 0 to 15; type 0 would otherwise read in front of the table.
    if (type < VOICE_KEY_PRESS || type > MUSIC_JOYSTICK) return "";
    return kFiles[type - 1];
}

void VoiceManager::openVoice(bool on) {
    playVoice_ = on;
    engine::UserDefault::getInstance()->setBoolForKey(kVoiceKey, on);
    if (!on) audio()->stopAllEffects();
}

void VoiceManager::openBackgroundMusic(bool on) {
    playBackgroundMusic_ = on;
    engine::UserDefault::getInstance()->setBoolForKey(kMusicKey, on);
    if (on) {
        // Starts the home track, whichever track was playing when the music was switched off.
        audio()->playBackgroundMusic(getVoiceFile(MUSIC_HOME), true);
    } else {
        audio()->stopBackgroundMusic(false);
    }
}

void VoiceManager::openVoiceNavigation(bool on) {
    playVoiceNavigation_ = on;
    engine::UserDefault::getInstance()->setBoolForKey(kNavigationKey, on);
}

void VoiceManager::playVoice(Voice_Type type, bool loop) {
    if (!getPlayVoice() || !isEffect(type)) return;
    audio()->playEffect(getVoiceFile(type), loop, 1.0f, 0.0f, 1.0f);
}

void VoiceManager::playBackgroundMusic(Voice_Type type, bool loop) {
    if (!getPlayBackgroundMusic() || !isMusic(type)) return;
    audio()->playBackgroundMusic(getVoiceFile(type), loop);
}

void VoiceManager::playVoice(const std::string& name, bool loop) {
    if (!getPlayVoice()) return;
    audio()->playEffect("res/music/" + name + ".mp3", loop, 1.0f, 0.0f, 1.0f);
}

void VoiceManager::playVoiceNavigation(const std::string& name, bool loop) {
    // Needs two switches to be on, since playVoice checks the sound switch as well.
    if (getPlayVoiceNavigation()) playVoice(name, loop);
}

void VoiceManager::playGuide(const std::string&, bool) {}

void VoiceManager::stopAllVoice() { audio()->stopAllEffects(); }
