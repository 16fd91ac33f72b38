/*
 * Keeps a model of playing effects and one music track, and logs each request in calls_. The play,
 * stop, pause and volume methods go through record(), whether or not the request changes anything,
 * and then update the state that the getters read. Methods that take a file resolve it with
 * find(), whose empty result means not found. Effects live in a map by id, while the music is a
 * small state machine of stopped, playing and paused.
 */
#include "engine/media/SimpleAudioEngine.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// NaN fails the comparison and becomes 0.
float clampVolume(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Created on first use and never deleted, so it stays usable while other statics are destroyed
    // at exit.
    static SimpleAudioEngine* instance = new SimpleAudioEngine();
    return instance;
}

void SimpleAudioEngine::reset() {
    effects_.clear();
    // Ids handed out before a reset can match new effects afterwards, so callers must drop the old
    // ones.
    nextId_ = 1;
    effectsVolume_ = 1.0f;
    musicState_ = MusicState::Stopped;
    musicFile_.clear();
    musicLoop_ = false;
    musicStart_ = 0.0f;
    musicVolume_ = 1.0f;
    calls_.clear();
}

std::string SimpleAudioEngine::find(const std::string& file) const {
    if (file.empty()) return {};
    FileUtils* files = FileUtils::getInstance();
    // An absolute name resolves to itself whether or not it exists.
    std::string full = files->fullPathForFilename(file);
    return !full.empty() && files->isFileExist(full) ? full : std::string();
}

// The reference points into calls_ and lets the caller fill in the remaining fields; it is valid
// only until the next record() or a clear.
SimpleAudioEngine::Call& SimpleAudioEngine::record(Op op, const std::string& file) {
    Call call;
    call.op = op;
    call.file = file;
    calls_.push_back(call);
    return calls_.back();
}

unsigned int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Call& call = record(Op::PlayEffect, file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.fullPath = find(file);
    // The arguments are already in the record here, so a failed attempt is still visible there,
    // with id 0 and an empty path.
    if (call.fullPath.empty()) {
        log("SimpleAudioEngine: cannot find sound \"%s\"", file.c_str());
        return 0;
    }
    unsigned int id = nextId_++;
    // 0 is the failure result, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    // The values follow the field order of Effect; reordering its floats would silently swap
    // pitch, pan and gain.
    effects_[id] = Effect{file, call.fullPath, loop, pitch, pan, gain, false};
    call.id = id;
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
    record(Op::StopEffect).id = id;
    // Unknown ids are recorded and otherwise ignored.
    effects_.erase(id);
}

void SimpleAudioEngine::stopAllEffects() {
    record(Op::StopAllEffects);
    effects_.clear();
}

void SimpleAudioEngine::pauseEffect(unsigned int id) {
    record(Op::PauseEffect).id = id;
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = true;
}

void SimpleAudioEngine::resumeEffect(unsigned int id) {
    record(Op::ResumeEffect).id = id;
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

void SimpleAudioEngine::pauseAllEffects() {
    record(Op::PauseAllEffects);
    // Affects only the effects listed now; one played later starts unpaused.
    for (auto& entry : effects_) entry.second.paused = true;
}

void SimpleAudioEngine::resumeAllEffects() {
    record(Op::ResumeAllEffects);
    for (auto& entry : effects_) entry.second.paused = false;
}

void SimpleAudioEngine::preloadEffect(const std::string& file) {
    Call& call = record(Op::PreloadEffect, file);
    call.fullPath = find(file);
    if (call.fullPath.empty()) log("SimpleAudioEngine: cannot find sound \"%s\"", file.c_str());
}

// Only recorded: effects already playing from the file stay listed.
void SimpleAudioEngine::unloadEffect(const std::string& file) { record(Op::UnloadEffect, file).fullPath = find(file); }

void SimpleAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    // The record holds the clamped value, so a request for 1.5 reads back as 1.
    record(Op::SetEffectsVolume).volume = effectsVolume_;
}

// The pointer goes into the map: adding or removing other effects leaves it valid, while stopping
// this one or a reset ends it.
const SimpleAudioEngine::Effect* SimpleAudioEngine::getEffect(unsigned int id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? nullptr : &it->second;
}

void SimpleAudioEngine::playBackgroundMusicAtTime(const std::string& file, float seconds, bool loop) {
    Call& call = record(Op::PlayBackgroundMusic, file);
    call.loop = loop;
    call.seconds = seconds;
    call.fullPath = find(file);
    // Set before the lookup is judged, so a missing file also ends the current track.
    musicState_ = MusicState::Stopped;
    if (call.fullPath.empty()) {
        log("SimpleAudioEngine: cannot find music \"%s\"", file.c_str());
        musicFile_.clear();
        return;
    }
    musicFile_ = file;
    musicLoop_ = loop;
    // Only the state is clamped; the record keeps the requested offset. A start of -2 is recorded
    // as -2 and stored as 0.
    musicStart_ = seconds > 0.0f ? seconds : 0.0f;
    musicState_ = MusicState::Playing;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    playBackgroundMusicAtTime(file, 0.0f, loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool release) {
    record(Op::StopBackgroundMusic).release = release;
    // resumeBackgroundMusic() acts only on a paused track, so after a stop the music must be
    // played again.
    musicState_ = MusicState::Stopped;
    if (release) musicFile_.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record(Op::PauseBackgroundMusic);
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record(Op::ResumeBackgroundMusic);
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    record(Op::RewindBackgroundMusic);
    // No playing position is tracked, so rewinding only clears the start offset; a paused track
    // stays paused.
    if (musicState_ != MusicState::Stopped) musicStart_ = 0.0f;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& file) {
    Call& call = record(Op::PreloadBackgroundMusic, file);
    call.fullPath = find(file);
    if (call.fullPath.empty()) log("SimpleAudioEngine: cannot find music \"%s\"", file.c_str());
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(Op::SetBackgroundMusicVolume).volume = musicVolume_;
}

// Returns copies, which outlast later calls and clearCalls().
std::vector<SimpleAudioEngine::Call> SimpleAudioEngine::getCalls(Op op) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), [op](const Call& c) { return c.op == op; });
    return out;
}

}  // namespace engine
