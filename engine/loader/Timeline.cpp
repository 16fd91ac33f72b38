/*
 * Plays key frame tracks on the nodes of a tree. Starting on a target ties each track to a node by
 * name; a goto sets the range and position, and each step then moves the position on, wraps or
 * stops it at the end, and applies the tracks when the whole frame has changed. A goto may come
 * before or after the start, since the start shows the chosen frame again once the nodes are
 * known. The animation data is shared and read-only, while position and bindings belong to each
 * timeline.
 */
#include "engine/loader/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/loader/LayoutDocument.h"
#include "engine/loader/LayoutProperties.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The play position is a sum of dt x 60; without this margin a step of 1/60 s in float could land
// just below a whole frame.
constexpr double kFrameSlack = 1e-6;

int clampFrame(int frame) { return std::clamp(frame, 0, LayoutDocument::kMaxFrame); }

Node* findByName(Node* node, const std::string& name) {
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = findByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    return createObject<Timeline>(std::move(data));
}

bool Timeline::init(std::shared_ptr<const TimelineData> data) {
    if (!data) return false;
    data_ = std::move(data);
    end_ = data_->duration;
    return true;
}

// init refuses null data, so a timeline without any is cloned with an empty set instead.
Timeline* Timeline::clone() const { return data_ ? create(data_) : createObject<Timeline>(std::make_shared<TimelineData>()); }

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind();
    // A goto made before the start found no bindings but did record its frame as shown, so the
    // frame has to be forced here. Without a goto the nodes keep the look they were built with.
    if (placed_) show(true);
}

void Timeline::stop() {
    bindings_.clear();
    Action::stop();
}

void Timeline::bind() {
    bindings_.clear();
    if (!target_ || !data_) return;
    bindings_.reserve(data_->tracks.size());
    for (const auto& track : data_->tracks) {
        // The track pointer points into data_, which this timeline keeps alive. The node is held
        // weakly, so a binding does not keep a removed node alive.
        if (Node* node = findByName(target_, track.node)) bindings_.push_back({&track, WeakPtr<Node>(node), -1});
    }
}

const TimelineData::Animation* Timeline::findAnimation(const std::string& name) const {
    if (!data_) return nullptr;
    for (const auto& animation : data_->animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, getDuration(), loop); }

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    start_ = clampFrame(startFrame);
    // An end before the start is raised to it: 30 to 10 becomes the single frame 30.
    end_ = std::max(start_, clampFrame(endFrame));
    loop_ = loop;
    position_ = start_;
    placed_ = true;
    playing_ = true;
    show(true);
}

void Timeline::gotoFrameAndPause(int frame) {
    position_ = clampFrame(frame);
    placed_ = true;
    playing_ = false;
    show(true);
}

bool Timeline::play(const std::string& animationName, bool loop) {
    const TimelineData::Animation* animation = findAnimation(animationName);
    if (!animation) {
        log("Timeline: no animation \"%s\"", animationName.c_str());
        return false;
    }
    gotoFrameAndPlay(animation->start, animation->end, loop);
    return true;
}

void Timeline::resume() {
    // After playing once the position equals the end, so this does nothing until a goto sets a new
    // position.
    if (placed_ && position_ < end_) playing_ = true;
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(position_ + kFrameSlack)); }

void Timeline::step(float dt) {
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones.
    if (!playing_ || !target_ || !(dt > 0.0f)) return;
    position_ += static_cast<double>(dt) * kFramesPerSecond;
    if (position_ + kFrameSlack >= end_) {
        reachEnd();
    } else {
        show(false);
    }
}

void Timeline::reachEnd() {
    // With start 10 and end 20, a position of 23.5 is 3.5 over and goes on at 13.5. A long step
    // may pass several loops; fmod drops the whole ones. A range of one frame takes the next
    // branch, as fmod by zero gives NaN.
    if (loop_ && end_ > start_) {
        double over = std::max(0.0, position_ - end_);
        position_ = start_ + std::fmod(over, static_cast<double>(end_ - start_));
    } else if (loop_) {
        position_ = start_;
    } else {
        position_ = end_;
        playing_ = false;
    }
    // Shown before the callback runs, so that what the callback sets on the nodes or the timeline
    // is not overwritten by this step.
    show(false);
    if (lastFrameCallback_) {
        auto callback = lastFrameCallback_;  // the callback may replace itself
        callback();
    }
}

void Timeline::show(bool force) {
    int frame = getCurrentFrame();
    if (!force && frame == shownFrame_) return;
    shownFrame_ = frame;
    if (force) {
        // Forgetting the last key makes visibility and picture apply again even when the key is
        // the same, for instance after other code changed the node.
        for (auto& binding : bindings_) binding.shownKey = -1;
    }
    for (auto& binding : bindings_) apply(binding, frame);
}

void Timeline::apply(Binding& binding, int frame) {
    Node* node = binding.node.get();
    if (!node) return;
    const auto& keys = binding.track->frames;
    // The last key frame at or before `frame` (the first one when there is none).
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const TimelineData::KeyFrame& k) { return f < k.frame; });
    // Relies on keys sorted by frame and on at least one key. With keys at 0, 10 and 30, frame 15
    // finds 30 as the next key and gives index 1.
    size_t index = after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
    const auto& key = keys[index];
    using P = TimelineData::Property;
    const P property = binding.track->property;
    const bool stepped = property == P::Visible || property == P::Picture;
    float x = key.x;
    float y = key.y;
    // The next key lies strictly after the frame and this key at or before it, so the divisor is
    // above zero. From x 100 at frame 10 to 200 at frame 30, frame 15 gives t = 5/20 and x = 125.
    if (!stepped && after != keys.begin() && after != keys.end()) {
        float t = static_cast<float>(frame - key.frame) / static_cast<float>(after->frame - key.frame);
        x += (after->x - key.x) * t;
        y += (after->y - key.y) * t;
    }
    switch (property) {
        case P::Position: node->setPosition(x, y); break;
        case P::Scale: node->setScale(x, y); break;
        case P::Rotation: node->setRotation(x); break;
        // Rounded and clamped before the cast, which would otherwise wrap values outside 0 to 255.
        case P::Opacity: node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L))); break;
        case P::Visible:
            // Set only when a new key is reached, so a visibility changed by other code lasts
            // until the next key, loop or goto changes it.
            if (binding.shownKey != static_cast<int>(index)) node->setVisible(x != 0.0f);
            break;
        case P::Picture:
            if (binding.shownKey != static_cast<int>(index)) LayoutProperties::setPicture(node, key.picture);
            break;
    }
    binding.shownKey = static_cast<int>(index);
}

}  // namespace engine
