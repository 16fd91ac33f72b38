#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/WeakPtr.h"
#include "engine/loader/TimelineData.h"

namespace engine {

class Node;

// The animation of a layout file, run as an action on a node built from that layout (usually its
// root): Node::runAction(timeline) after (or before) choosing what to play.
//
// Time: one timeline frame is 1/60 s. Every step adds dt x 60 to the play position; the frame
// shown is its whole part, so a timeline stepped with dt = 1/60 moves one frame a step and with
// dt = 1/64 shows frame 15 after 16 steps. Values are applied when the frame shown changes (and at
// every goto): position, scale, rotation and opacity are interpolated linearly between key frames,
// visibility and picture hold the value of the last key frame at or before the frame. Before a
// track's first key frame the first value holds, after its last the last one.
//
// Tracks bind by node name when the timeline starts on its target: the first node of that name in
// the target's subtree, the target included, in pre-order. Tracks without such a node do nothing,
// so a timeline can run on any part of its layout.
//
// Playing from start to end: when the play position reaches end, a looping timeline goes on from
// start (one loop lasts end - start frames) and a timeline playing once stops on frame end; either
// way the last-frame callback runs then, at most once per step. The timeline never finishes as an
// action: it stays on its node, ready to play again, until it is stopped or the node is cleaned up.
class Timeline : public Action {
public:
    static constexpr double kFramesPerSecond = 60.0;

    // Null when `data` is null.
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    Timeline() = default;
    bool init(std::shared_ptr<const TimelineData> data);

    // A copy of the animation that has not started or played anything.
    Timeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    // Plays from `startFrame` to the timeline's last frame (getDuration).
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows `frame` and stops there.
    void gotoFrameAndPause(int frame);
    // Plays a named animation's range; false (logged, nothing changes) for an unknown name.
    bool play(const std::string& animationName, bool loop);
    void pause() { playing_ = false; }
    // Goes on from the current position, if it is before the end.
    void resume();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const;
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // The timeline's last frame.
    int getDuration() const { return data_ ? data_->duration : 0; }
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }

    // Runs when playing reaches the end frame. The callback may stop, restart or replace the
    // timeline and may remove its node.
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

private:
    struct Binding {
        const TimelineData::Track* track = nullptr;
        WeakPtr<Node> node;
        int shownKey = -1;  // the key frame applied last, for stepped properties
    };

    const TimelineData::Animation* findAnimation(const std::string& name) const;
    void bind();
    void show(bool force);
    void apply(Binding& binding, int frame);
    void reachEnd();

    std::shared_ptr<const TimelineData> data_;
    std::vector<Binding> bindings_;
    std::function<void()> lastFrameCallback_;
    double position_ = 0.0;
    int start_ = 0;
    int end_ = 0;
    int shownFrame_ = -1;
    bool playing_ = false;
    bool loop_ = false;
    bool placed_ = false;  // a goto has set the position
};

}  // namespace engine
