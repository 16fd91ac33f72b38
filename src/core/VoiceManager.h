#pragma once

#include <string>

#include "core/Voice_Type.h"
#include "engine/base/Ref.h"

// Interface sounds, background music and spoken prompts, each behind its own switch. The sound
// and music switches are the stored "voice" and "BackgroundMusic" (default on), changed by the
// settings screen through openVoice and openBackgroundMusic. The prompt switch starts off and
// nothing turns it on. Main thread only; lives from first use to process end.
class VoiceManager : public engine::Ref {
public:
    static VoiceManager* getInstance();

    // Reads the two stored switches again; always true.
    virtual bool init();
    // The setters change the switch only: nothing is stored or stopped.
    virtual bool getPlayVoice() const { return playVoice_; }
    virtual void setPlayVoice(bool on) { playVoice_ = on; }
    virtual bool getPlayBackgroundMusic() const { return playBackgroundMusic_; }
    virtual void setPlayBackgroundMusic(bool on) { playBackgroundMusic_ = on; }
    virtual bool getPlayVoiceNavigation() const { return playVoiceNavigation_; }
    virtual void setPlayVoiceNavigation(bool on) { playVoiceNavigation_ = on; }

    // Switches and stores "voice"; off also stops every playing effect.
    void openVoice(bool on);
    // Switches and stores "BackgroundMusic"; off stops the music, on starts the home track looping.
    void openBackgroundMusic(bool on);
    // Switches and stores "VoiceNavigation".
    void openVoiceNavigation(bool on);

    // Effect 1..12 while sounds are on; anything else plays nothing.
    void playVoice(Voice_Type type, bool loop = false);
    // Track 13..16 as the background music while music is on; anything else plays nothing.
    void playBackgroundMusic(Voice_Type type, bool loop = false);
    // The effect "res/music/<name>.mp3" while sounds are on.
    void playVoice(const std::string& name, bool loop = false);
    // A spoken prompt: playVoice(name) while the prompt switch is on.
    void playVoiceNavigation(const std::string& name, bool loop = false);
    // Guides have no spoken prompts: plays nothing.
    void playGuide(const std::string& name, bool loop = false);
    void stopAllVoice();

    // "res/music/..." of a type 1..16, "" for any other.
    static std::string getVoiceFile(Voice_Type type);

protected:
    VoiceManager();

private:
    void readSwitches();

    bool playVoice_ = true;
    bool playBackgroundMusic_ = true;
    bool playVoiceNavigation_ = false;
};
