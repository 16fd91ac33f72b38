/*
 * Steps timed and per-frame callbacks and keeps, for each target, a state that lists its live
 * entries. The entry vectors own the Timer and PerFrame objects, while the states hold plain
 * pointers to them. Killing an entry marks it dead and unlinks it from its state at once; the
 * object itself is freed later by compact(), once update() has finished walking the vectors.
 * Entries added during a step wait in the pending vectors until mergePending(). A state lasts only
 * while it has entries, so a state pointer must be fetched again after a kill.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::findState(const Ref* target) const {
    auto it = states_.find(target);
    return it == states_.end() ? nullptr : it->second.get();
}

// `paused` counts only when a new state is made; a live target's existing state keeps its own
// flag.
Scheduler::TargetState* Scheduler::stateFor(Ref* target, bool paused) {
    auto it = states_.find(target);
    if (it != states_.end()) {
        if (!it->second->handle.expired()) return it->second.get();
        // A dead object's address was reused: its callbacks must not pass to the newcomer.
        killAll(it->second.get());
    }
    auto state = std::make_unique<TargetState>();
    state->key = target;
    state->handle = WeakPtr<Ref>(target);
    state->paused = paused;
    TargetState* raw = state.get();
    states_.emplace(target, std::move(state));
    return raw;
}

void Scheduler::dropStateIfEmpty(TargetState* state) {
    if (!state->timers.empty() || state->perFrame) return;
    // Dead entries may still point at the state, but they never read it again.
    auto it = states_.find(state->key);
    if (it != states_.end() && it->second.get() == state) states_.erase(it);
}

// The Timer stays allocated because its callback may be the one running now. If it was the
// target's last entry, the state is freed here, so callers must stop using the state and its list.
void Scheduler::killTimer(Timer& timer) {
    if (timer.dead) return;
    timer.dead = true;
    needsCompact_ = true;
    TargetState* state = timer.state;
    auto& list = state->timers;
    list.erase(std::remove(list.begin(), list.end(), &timer), list.end());
    dropStateIfEmpty(state);
}

void Scheduler::killPerFrame(PerFrame& entry) {
    if (entry.dead) return;
    entry.dead = true;
    needsCompact_ = true;
    TargetState* state = entry.state;
    state->perFrame = nullptr;
    dropStateIfEmpty(state);
}

// Swapping the list out leaves the state empty, so the final call erases it; `state` is gone on
// return.
void Scheduler::killAll(TargetState* state) {
    std::vector<Timer*> timers;
    timers.swap(state->timers);
    for (Timer* timer : timers) {
        timer->dead = true;
        needsCompact_ = true;
    }
    if (state->perFrame) {
        state->perFrame->dead = true;
        state->perFrame = nullptr;
        needsCompact_ = true;
    }
    dropStateIfEmpty(state);
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) {
        log("Scheduler::schedule: \"%s\" needs a target and a callback", key.c_str());
        return;
    }
    TargetState* state = stateFor(target, paused);
    // Killing the target's only timer frees the state and its paused flag, so the flag is saved
    // here for the second stateFor(). A paused target thus stays paused when its timer is
    // replaced.
    paused = state->paused;
    for (Timer* existing : state->timers) {
        if (existing->key == key) {
            killTimer(*existing);
            break;
        }
    }
    state = stateFor(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->alive = target->liveness();
    timer->paused = state->paused;
    timer->state = state;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // With delay 0.5 and interval 0.1 the calls fall due at 0.5, 0.6 and 0.7 s; without a delay
    // the first waits one interval, until 0.1 s.
    timer->useDelay = delay > 0.0f;
    setThreshold(*timer, timer->useDelay ? timer->delay : timer->interval);
    timer->repeat = repeat;
    state->timers.push_back(timer.get());
    if (updating_) {
        pendingTimers_.push_back(std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    TargetState* state = findState(target);
    if (!state) return;
    for (Timer* timer : state->timers) {
        if (timer->key == key) {
            killTimer(*timer);
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    TargetState* state = findState(target);
    // A dead target's state may still be filed under an address that a new object now has; it must
    // not answer for that object.
    if (!state || state->handle.expired()) return false;
    for (Timer* timer : state->timers) {
        if (timer->key == key) return true;
    }
    return false;
}

void Scheduler::insertPerFrame(std::unique_ptr<PerFrame> entry) {
    // upper_bound puts the entry behind those of equal priority: adding 5 to 0, 5, 9 places it
    // just before the 9.
    auto pos = std::upper_bound(perFrame_.begin(), perFrame_.end(), entry->priority,
                                [](int priority, const std::unique_ptr<PerFrame>& e) { return priority < e->priority; });
    perFrame_.insert(pos, std::move(entry));
}

void Scheduler::schedulePerFrame(Callback callback, Ref* target, int priority, bool paused) {
    if (!target || !callback) {
        log("Scheduler::schedulePerFrame: needs a target and a callback");
        return;
    }
    TargetState* state = stateFor(target, paused);
    paused = state->paused;
    if (state->perFrame) killPerFrame(*state->perFrame);
    state = stateFor(target, paused);
    auto entry = std::make_unique<PerFrame>();
    entry->callback = std::move(callback);
    entry->alive = target->liveness();
    entry->paused = state->paused;
    entry->state = state;
    entry->target = target;
    entry->priority = priority;
    state->perFrame = entry.get();
    // Inserting now could shift the entries under the loop in update(), which would then run one
    // of them twice.
    if (updating_) {
        pendingPerFrame_.push_back(std::move(entry));
    } else {
        insertPerFrame(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    TargetState* state = findState(target);
    if (state && state->perFrame) killPerFrame(*state->perFrame);
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    TargetState* state = findState(target);
    return state && !state->handle.expired() && state->perFrame;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (TargetState* state = findState(target)) killAll(state);
}

void Scheduler::unscheduleAll() {
    // Collect first: killing a target's last entry frees its state.
    std::vector<Timer*> timers;
    std::vector<PerFrame*> perFrame;
    for (auto& entry : states_) {
        TargetState* state = entry.second.get();
        timers.insert(timers.end(), state->timers.begin(), state->timers.end());
        if (state->perFrame && state->perFrame->priority != PRIORITY_ACTIONS &&
            state->perFrame->priority != PRIORITY_SYSTEM) {
            perFrame.push_back(state->perFrame);
        }
    }
    for (Timer* timer : timers) killTimer(*timer);
    for (PerFrame* entry : perFrame) killPerFrame(*entry);
    // Within a step a dead entry's callback may still be running, so freeing is left to the end of
    // update().
    if (!updating_) compact();
}

void Scheduler::setPaused(TargetState* state, bool paused) {
    state->paused = paused;
    for (Timer* timer : state->timers) timer->paused = paused;
    if (state->perFrame) state->perFrame->paused = paused;
}

// A target with nothing scheduled has no state, so the pause is not remembered and a later
// schedule() goes by its own `paused` argument.
void Scheduler::pauseTarget(const Ref* target) {
    if (TargetState* state = findState(target)) setPaused(state, true);
}

void Scheduler::resumeTarget(const Ref* target) {
    if (TargetState* state = findState(target)) setPaused(state, false);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    TargetState* state = findState(target);
    return state && state->paused;
}

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (auto& entry : states_) {
        if (!entry.second->handle.expired()) count += entry.second->timers.size();
    }
    return count;
}

// A millionth of a second absorbs float rounding: five periods of 0.1 s fit in 0.5 s.
void Scheduler::setThreshold(Timer& timer, float threshold) {
    timer.threshold = threshold;
    // The margin grows with thresholds above 1 s: 0.5 s is due at 0.499999, 10 s at 9.99999.
    timer.due = threshold - 1.0e-6f * std::max(1.0f, threshold);
    timer.everyFrame = !timer.useDelay && timer.interval <= 0.0f;
}

void Scheduler::stepTimer(Timer& timer, float dt) {
    Ref* target = timer.alive->object;
    // Tested before the paused flag, so that the entries of a dead target go even if they were
    // paused.
    if (!target) {
        killAll(timer.state);
        return;
    }
    if (timer.paused) return;
    float passed = timer.sinceLastCall + dt;
    timer.elapsed += dt;
    timer.sinceLastCall = passed;
    if (timer.elapsed < timer.due) return;
    // A timer can be due slightly before its threshold, which would leave a tiny negative
    // remainder; hence the clamp.
    timer.elapsed = std::max(0.0f, timer.elapsed - timer.threshold);
    if (timer.interval <= 0.0f) {
        timer.elapsed = 0.0f;
    } else if (timer.elapsed >= timer.interval) {
        // Interval 0.1 with dt 0.25: subtracting 0.1 leaves 0.15, fmod makes it about 0.05, and
        // the single call reports all 0.25 s.
        timer.elapsed = std::fmod(timer.elapsed, timer.interval);
    }
    if (timer.useDelay) {
        timer.useDelay = false;
        setThreshold(timer, timer.interval);
    }
    timer.sinceLastCall = 0.0f;
    fire(timer, target, passed);
}

void Scheduler::fire(Timer& timer, Ref* target, float passed) {
    target->retain();
    timer.callback(passed);
    // The callback may have killed this timer and freed its state, so a dead timer is left alone.
    if (!timer.dead) {
        ++timer.calls;
        // `repeat` excludes the first call: with repeat 2 the timer ends after its third call.
        if (timer.repeat != REPEAT_FOREVER && timer.calls > timer.repeat) killTimer(timer);
    }
    target->release();
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // During the loops additions go to the pending vectors and kills only set flags, so the size,
    // the indexes and the references hold.
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer& timer = *timers_[i];
        if (timer.dead) continue;
        Ref* target = timer.alive->object;
        // The usual timer fires on every frame, and its elapsed time stays at 0.
        if (target && !timer.paused && timer.everyFrame && dt >= 0.0f && timer.elapsed == 0.0f) {
            // Gives what stepTimer() would for interval 0. A negative dt takes the long path,
            // which leaves elapsed below 0 until later frames make up for it.
            float passed = timer.sinceLastCall + dt;
            timer.sinceLastCall = 0.0f;
            fire(timer, target, passed);
        } else {
            stepTimer(timer, dt);
        }
    }
    for (size_t i = 0, n = perFrame_.size(); i < n; ++i) {
        PerFrame& entry = *perFrame_[i];
        if (entry.dead) continue;
        Ref* target = entry.alive->object;
        if (!target) {
            killAll(entry.state);
            continue;
        }
        if (entry.paused) continue;
        target->retain();
        entry.callback(dt);
        target->release();
    }
    updating_ = false;
    // Merging first lets compact() also remove entries that were both scheduled and killed within
    // this step.
    mergePending();
    if (needsCompact_) compact();
}

void Scheduler::mergePending() {
    for (auto& timer : pendingTimers_) timers_.push_back(std::move(timer));
    pendingTimers_.clear();
    for (auto& entry : pendingPerFrame_) insertPerFrame(std::move(entry));
    pendingPerFrame_.clear();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
    perFrame_.erase(std::remove_if(perFrame_.begin(), perFrame_.end(), [](const auto& e) { return e->dead; }),
                    perFrame_.end());
    pendingTimers_.erase(
        std::remove_if(pendingTimers_.begin(), pendingTimers_.end(), [](const auto& t) { return t->dead; }),
        pendingTimers_.end());
    pendingPerFrame_.erase(
        std::remove_if(pendingPerFrame_.begin(), pendingPerFrame_.end(), [](const auto& e) { return e->dead; }),
        pendingPerFrame_.end());
    needsCompact_ = false;
}

}  // namespace engine
