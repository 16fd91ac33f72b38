#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// Sound effects and one background track. Nothing is heard: every call is recorded, and the state
// (what plays, paused or not, volumes) is kept for tests to read.
//
// Files are found through the file utilities; a file that cannot be found plays nothing and logs a
// line (an effect then gets id 0). Effect ids start at 1 and are never reused. Without a clock for
// sounds, an effect stays listed as playing until it is stopped. Main thread only.
class SimpleAudioEngine {
public:
    enum class Op {
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseEffect,
        ResumeEffect,
        PauseAllEffects,
        ResumeAllEffects,
        PreloadEffect,
        UnloadEffect,
        PlayBackgroundMusic,
        StopBackgroundMusic,
        PauseBackgroundMusic,
        ResumeBackgroundMusic,
        RewindBackgroundMusic,
        PreloadBackgroundMusic,
        SetEffectsVolume,
        SetBackgroundMusicVolume,
    };

    // One call as it was made. fullPath is empty when the file was not found.
    struct Call {
        Op op;
        std::string file;
        std::string fullPath;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        unsigned int id = 0;      // the effect played (0: none) or addressed
        float seconds = 0.0f;     // start offset of background music
        bool release = false;     // stopBackgroundMusic's flag
        float volume = 0.0f;
    };

    struct Effect {
        std::string file;
        std::string fullPath;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        bool paused = false;
    };

    enum class MusicState { Stopped, Playing, Paused };

    static SimpleAudioEngine* getInstance();
    // Back to the start: nothing playing or loaded, volumes 1, record empty, ids from 1 again.
    static void end() { getInstance()->reset(); }
    void reset();

    // --- effects
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const { return effectsVolume_; }
    // Clamped to 0..1.
    void setEffectsVolume(float volume);

    // Playing or paused.
    bool isEffectPlaying(unsigned int id) const { return effects_.count(id) != 0; }
    // Null when the id plays nothing.
    const Effect* getEffect(unsigned int id) const;
    const std::map<unsigned int, Effect>& getEffects() const { return effects_; }

    // --- background music
    // Replaces the current track; with a file that cannot be found the current track still stops.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // The same, starting seconds into the track.
    void playBackgroundMusicAtTime(const std::string& file, float seconds, bool loop = false);
    // release also unloads the track; otherwise it stays loaded to be played again.
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    void preloadBackgroundMusic(const std::string& file);
    bool willPlayBackgroundMusic() const { return true; }
    bool isBackgroundMusicPlaying() const { return musicState_ == MusicState::Playing; }
    MusicState getBackgroundMusicState() const { return musicState_; }
    // The track playing, paused or last stopped without release; empty when none.
    const std::string& getBackgroundMusicFile() const { return musicFile_; }
    bool isBackgroundMusicLoop() const { return musicLoop_; }
    float getBackgroundMusicStartTime() const { return musicStart_; }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    // --- the record
    const std::vector<Call>& getCalls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> getCalls(Op op) const;
    void clearCalls() { calls_.clear(); }

private:
    SimpleAudioEngine() = default;
    std::string find(const std::string& file) const;
    Call& record(Op op, const std::string& file = std::string());

    std::map<unsigned int, Effect> effects_;
    unsigned int nextId_ = 1;
    float effectsVolume_ = 1.0f;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    float musicStart_ = 0.0f;
    float musicVolume_ = 1.0f;
    std::vector<Call> calls_;
};

}  // namespace engine
