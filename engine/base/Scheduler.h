#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"

namespace engine {

// Frame-driven callbacks, stepped once per frame by the director with the frame's dt.
//
// Each step runs, in this order: the interval timers (in the order they were scheduled), then the
// per-frame update callbacks (lower priority first; equal priorities in scheduling order). The
// action manager is an update callback of the highest priority, so actions step last.
//
// Interval timers are deterministic: every frame adds dt to the timer's elapsed time; when it
// reaches the threshold (the delay for the first call when one is given, else the interval) the
// callback fires and the threshold is subtracted, so the remainder carries to the next period.
// At most one call per timer per frame; after a long frame the remainder is kept below one interval
// instead of firing a burst. The callback receives the time elapsed since its previous call (since
// scheduling for the first call), so the dts it sees add up to the real time. The comparison allows
// a millionth of a second for float rounding. Example: an interval of 0.1 s stepped with dt = 1/64
// fires on frames 7, 13, 20, 26, 32, 39, ... with dt 7/64, 6/64, 7/64, 6/64, 6/64, 7/64, ...
// An interval of 0 fires every frame with that frame's dt.
//
// Targets are not retained while scheduled, but a target that dies is noticed (weak handle) and its
// callbacks are dropped; during its own callback the target is retained so the callback may remove
// or release it. Changes made during a step are safe: removed callbacks stop at once, new ones start
// on the next step. Paused targets keep their callbacks but do not run them.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_ACTIONS = INT_MAX;

    Scheduler();
    ~Scheduler() override;

    void update(float dt);

    // Calls `callback` after `delay`, then every `interval` seconds; `repeat` further calls after the
    // first (REPEAT_FOREVER for no end). Scheduling an existing (target, key) replaces it.
    void schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // A callback every frame, ordered by priority. One per target: a second call replaces it.
    void schedulePerFrame(Callback callback, Ref* target, int priority, bool paused);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(const Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    void unscheduleAllForTarget(const Ref* target);
    // Everything, system callbacks (priority PRIORITY_SYSTEM and the actions) excepted.
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    size_t timerCount() const;

private:
    struct Timer;
    struct PerFrame;
    struct TargetState {
        const Ref* key = nullptr;
        WeakPtr<Ref> handle;
        bool paused = false;
        std::vector<Timer*> timers;
        PerFrame* perFrame = nullptr;
    };
    // What a step reads comes first. `alive` is the target's liveness record (kept by the
    // state's weak handle) and `paused` mirrors the state's flag, so a step needs neither.
    struct Timer {
        bool dead = false;
        bool paused = false;
        bool useDelay = false;
        bool everyFrame = false;  // no interval and no delay left: it fires on every frame
        unsigned int repeat = 0;
        unsigned int calls = 0;
        float interval = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        float sinceLastCall = 0.0f;
        // The time to the next call (the delay, then the interval), and the elapsed time from
        // which it counts as reached.
        float threshold = 0.0f;
        float due = 0.0f;
        Ref::Liveness* alive = nullptr;
        Callback callback;
        TargetState* state = nullptr;
        Ref* target = nullptr;
        std::string key;
    };
    struct PerFrame {
        bool dead = false;
        bool paused = false;
        int priority = 0;
        Ref::Liveness* alive = nullptr;
        Callback callback;
        TargetState* state = nullptr;
        Ref* target = nullptr;
    };

    void setPaused(TargetState* state, bool paused);
    static void setThreshold(Timer& timer, float threshold);
    TargetState* stateFor(Ref* target, bool paused);
    TargetState* findState(const Ref* target) const;
    void killTimer(Timer& timer);
    void killPerFrame(PerFrame& entry);
    void killAll(TargetState* state);
    void dropStateIfEmpty(TargetState* state);
    void stepTimer(Timer& timer, float dt);
    void fire(Timer& timer, Ref* target, float passed);
    void insertPerFrame(std::unique_ptr<PerFrame> entry);
    void mergePending();
    void compact();

    std::unordered_map<const Ref*, std::unique_ptr<TargetState>> states_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<PerFrame>> perFrame_;
    std::vector<std::unique_ptr<Timer>> pendingTimers_;
    std::vector<std::unique_ptr<PerFrame>> pendingPerFrame_;
    bool updating_ = false;
    bool needsCompact_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace engine
