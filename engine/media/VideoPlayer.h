#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// A video on screen whose playback the platform runs. Nothing is decoded: the video lasts the
// duration registered for its file (VideoDurationRegistry), and the current time advances by the
// frame's dt while it plays and the player is on the running scene.
//
// As on the phone, a player starts by itself once it has a file that exists and is on screen.
// Its own controls are the platform's: simulateNextPressed() and simulateClosePressed() report
// what the user's taps would. Events reach the one listener synchronously, with the player kept
// alive for the call, so a listener may remove the player (or its page).
//
// pause() and resume() also pause and resume the node's own schedules and actions, as a node's
// do; joining or leaving the scene only does the latter and leaves playback as it is.
class VideoPlayer : public Node {
public:
    enum class EventType { PLAYING = 0, PAUSED = 1, STOPPED = 2, COMPLETED = 3, NEXT = 4, CLOSE = 5 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    enum class State { Idle, Ready, Playing, Paused, Stopped, Completed, Closed };

    static VideoPlayer* create();
    VideoPlayer() = default;
    bool init() override;

    // A name found through the file utilities. A name that cannot be found is logged and leaves
    // the player with nothing to play.
    void setFileName(const std::string& videoPath);
    const std::string& getFileName() const { return fileName_; }
    // The full path found for the file; empty when none.
    const std::string& getFullPath() const { return fullPath_; }
    // Streams are not simulated: recorded only.
    void setURL(const std::string& url) { url_ = url; record("setURL"); }
    const std::string& getURL() const { return url_; }

    // From the start, or from the paused position; nothing without a file.
    void play();
    void pause() override;
    void resume() override;
    // Back to the start.
    void stop();
    // Clamped to 0 .. duration.
    void seekTo(float seconds);
    bool isPlaying() const { return state_ == State::Playing; }
    State getState() const { return state_; }

    // Seconds.
    float getDuration() const { return duration_; }
    float getCurrentTime() const { return currentTime_; }
    float getAllTime() const { return getDuration(); }
    float getPlayTime() const { return getCurrentTime(); }

    void setKeepAspectRatioEnabled(bool enabled) { keepAspectRatio_ = enabled; }
    bool isKeepAspectRatioEnabled() const { return keepAspectRatio_; }
    void setFullScreenEnabled(bool enabled) { fullScreen_ = enabled; }
    bool isFullScreenEnabled() const { return fullScreen_; }

    // --- extensions of the app's platform
    // Shows the control bar (while controls are enabled).
    void showControl();
    bool isControlShown() const { return controlShown_; }
    int getShowControlCount() const { return showControlCount_; }
    // Controls switched off never show.
    void setControlEnabled(bool enabled);
    bool isControlEnabled() const { return controlEnabled_; }
    void setTitle(const std::string& title) { title_ = title; record("setTitle"); }
    const std::string& getTitle() const { return title_; }
    // Hides the "next" control for good.
    void hideNext() { nextHidden_ = true; record("hideNext"); }
    bool isNextHidden() const { return nextHidden_; }
    // Ends playback and closes the player as its own close control does: reports CLOSE.
    void exit();

    // One listener; a later one replaces it.
    void addEventListener(const EventCallback& callback) { listener_ = callback; }

    // --- the platform's reports
    // The user tapped "next": reports NEXT unless the control is hidden or the player closed.
    bool simulateNextPressed();
    // The user tapped close: the same as exit().
    void simulateClosePressed() { close(); }

    // Names of the operations called, in order ("play", "pause", "seekTo", "showControl", ...).
    const std::vector<std::string>& getCalls() const { return calls_; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    void emit(EventType type);
    void close();
    void startFromBeginning();
    void record(const char* name) { calls_.emplace_back(name); }

    std::string fileName_;
    std::string fullPath_;
    std::string url_;
    std::string title_;
    State state_ = State::Idle;
    float duration_ = 0.0f;
    float currentTime_ = 0.0f;
    bool keepAspectRatio_ = false;
    bool fullScreen_ = false;
    bool controlEnabled_ = true;
    bool controlShown_ = false;
    int showControlCount_ = 0;
    bool nextHidden_ = false;
    bool inLifecycle_ = false;
    EventCallback listener_;
    std::vector<std::string> calls_;
};

}  // namespace engine
