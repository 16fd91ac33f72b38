/*
 * Simulates video playback as a state machine driven by update(), with no decoding. setFileName()
 * resolves the file and makes it Ready, play() starts it, and update() advances the time until the
 * registered duration completes it. State changes are stored before emit() tells the listener,
 * which may therefore call back into the player. The inLifecycle_ flag separates pauses and
 * resumes made while entering or leaving the scene from those requested by a caller.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/media/VideoDurationRegistry.h"
#include "engine/platform/FileUtils.h"

namespace engine {

VideoPlayer* VideoPlayer::create() { return createObject<VideoPlayer>(); }

bool VideoPlayer::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void VideoPlayer::setFileName(const std::string& videoPath) {
    record("setFileName");
    fileName_ = videoPath;
    FileUtils* files = FileUtils::getInstance();
    fullPath_ = videoPath.empty() ? std::string() : files->fullPathForFilename(videoPath);
    // The lookup can return a path that does not exist, so existence is checked separately.
    if (!fullPath_.empty() && !files->isFileExist(fullPath_)) fullPath_.clear();
    currentTime_ = 0.0f;
    if (fullPath_.empty()) {
        log("VideoPlayer: cannot find video \"%s\"", videoPath.c_str());
        state_ = State::Idle;
        duration_ = 0.0f;
        return;
    }
    state_ = State::Ready;
    duration_ = VideoDurationRegistry::getInstance()->getDuration(fileName_, fullPath_);
    // When the node is not running yet, the file stays Ready and onEnter() starts it.
    if (isRunning()) play();
}

void VideoPlayer::startFromBeginning() {
    // Read again on each restart, so a duration registered since loading takes effect.
    duration_ = VideoDurationRegistry::getInstance()->getDuration(fileName_, fullPath_);
    currentTime_ = 0.0f;
}

void VideoPlayer::play() {
    record("play");
    switch (state_) {
        case State::Idle:
            log("VideoPlayer: nothing to play");
            return;
        case State::Playing:
            return;
        case State::Paused:
            break;
        case State::Ready:  // from 0 or where it was sought to
            duration_ = VideoDurationRegistry::getInstance()->getDuration(fileName_, fullPath_);
            // The duration may have become shorter since the seek.
            currentTime_ = std::min(currentTime_, duration_);
            break;
        case State::Stopped:
        case State::Completed:
        case State::Closed:
            startFromBeginning();
            break;
    }
    state_ = State::Playing;
    emit(EventType::PLAYING);
}

void VideoPlayer::pause() {
    Node::pause();
    // During onEnter() and onExit() only the base class is affected: no record, state change or
    // event.
    if (inLifecycle_) return;
    record("pause");
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    emit(EventType::PAUSED);
}

void VideoPlayer::resume() {
    Node::resume();
    if (inLifecycle_) return;
    record("resume");
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    emit(EventType::PLAYING);
}

void VideoPlayer::stop() {
    record("stop");
    // A Ready video is left alone, so the position it was sought to survives.
    if (state_ != State::Playing && state_ != State::Paused && state_ != State::Completed) return;
    state_ = State::Stopped;
    currentTime_ = 0.0f;
    emit(EventType::STOPPED);
}

void VideoPlayer::seekTo(float seconds) {
    record("seekTo");
    if (state_ == State::Idle) return;
    // Limits the position to 0 .. duration_ without changing the state; a playing video sought to
    // its end completes on the next update().
    currentTime_ = seconds > 0.0f ? std::min(seconds, duration_) : 0.0f;
}

void VideoPlayer::showControl() {
    record("showControl");
    if (!controlEnabled_) return;
    controlShown_ = true;
    ++showControlCount_;
}

void VideoPlayer::setControlEnabled(bool enabled) {
    record("setControlEnabled");
    controlEnabled_ = enabled;
    if (!enabled) controlShown_ = false;
}

void VideoPlayer::exit() {
    record("exit");
    close();
}

void VideoPlayer::close() {
    // Keeps CLOSE from being sent twice in a row.
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    controlShown_ = false;
    emit(EventType::CLOSE);
}

bool VideoPlayer::simulateNextPressed() {
    if (nextHidden_ || state_ == State::Closed) return false;
    emit(EventType::NEXT);
    return true;
}

void VideoPlayer::update(float dt) {
    if (state_ != State::Playing) return;
    currentTime_ += dt;
    // At 1.95 of 2 seconds, a dt of 0.1 gives 2.05, which is cut back to 2 and completes. A
    // duration of 0 completes on the first update().
    if (currentTime_ < duration_) return;
    currentTime_ = duration_;
    state_ = State::Completed;
    emit(EventType::COMPLETED);
}

void VideoPlayer::onEnter() {
    inLifecycle_ = true;
    Node::onEnter();
    inLifecycle_ = false;
    // Only Ready starts by itself; a video the caller paused stays paused on re-entry.
    if (state_ == State::Ready) play();
}

void VideoPlayer::onExit() {
    inLifecycle_ = true;
    Node::onExit();
    inLifecycle_ = false;
}

void VideoPlayer::emit(EventType type) {
    if (!listener_) return;
    // The listener may release the player or replace listener_, so a reference and a copy of the
    // callback are held during the call.
    RefPtr<VideoPlayer> keep(this);
    EventCallback listener = listener_;
    listener(this, type);
}

}  // namespace engine
