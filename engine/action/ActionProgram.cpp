/*
 * Flattens an action and its nested parts into an array of records and runs the built-in kinds
 * from there. build() lays out the records, start() starts record 0, step() or update() drives it,
 * and stop() and clear() end the run and hand the state back. A progress passes down from
 * composite to part until it reaches a leaf. Between steps the leaf under way may sit in fast_,
 * outside the records, and is put back before they are stepped or stopped. Custom actions run
 * their own code, which may stop the program in mid-step, so running_ is checked again after such
 * calls.
 */
#include "engine/action/ActionProgram.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/ObjectArena.h"

namespace engine {

namespace {

// A progress times a duration may land a hair below a boundary that the elapsed time reached.
bool reached(float now, float end) { return now >= end - 1.0e-6f * std::max(1.0f, std::fabs(end)); }

}  // namespace

// The progress of a part that has run for `time`.
float ActionProgram::progressOf(const Record& part, float time) {
    // Only the low end is clamped, since callers come here before the part's end. The next part
    // may begin while the clock is a hair below its start, which would otherwise give a negative
    // progress. 0.5 s into a part of 2 s gives 0.25; a part of no length is complete at once.
    return part.duration > 0.0f ? std::max(0.0f, time * part.inverse) : 1.0f;
}

ActionProgram::~ActionProgram() {
    // Records are given back as bytes.
    static_assert(std::is_trivially_destructible<Record>::value, "a record needs no destructor");
    clear();
}

// ---------------------------------------------------------------- building

void ActionProgram::build(Action* action, bool selfDriven) {
    clear();
    if (!action) return;
    std::vector<Record> records;
    add(action, records);
    count_ = static_cast<uint32_t>(records.size());
    if (count_ == 1) {
        single_ = records[0];
        records_ = &single_;
    } else {
        // Beside the actions just made, in the arena: stopping the program then reads one stretch.
        void* storage = ObjectArena::allocateObject(count_ * sizeof(Record));
        if (!storage) {
            // records_ still points at single_ here, so the count must drop to 0 before the throw,
            // or a later clear() would read past that one record.
            count_ = 0;
            throw std::bad_alloc();
        }
        many_ = static_cast<Record*>(storage);
        std::uninitialized_copy(records.begin(), records.end(), many_);
        records_ = many_;
    }
    selfDriven_ = selfDriven;
    for (uint32_t i = 0; i < count_; ++i) {
        if (!describes(i)) continue;
        // The action now points at this program, so the program must stay at the same address
        // until clear() undoes the link. An action present twice ends up linked to its last
        // record.
        records_[i].action->runProgram_ = this;
        records_[i].action->runSlot_ = i;
    }
}

// Builds the copy in place inside the record's data; Concrete must match the record's kind, as the
// cast is unchecked.
template <class Concrete, class State>
void ActionProgram::copyState(State& into, const Action* from) {
    new (&into) State(static_cast<const Concrete*>(from)->state_);
}

// The built-in kinds, by exact type: a subclass may have changed what a step does.
ActionProgram::Kind ActionProgram::kindOf(const Action& action) {
    struct Entry {
        const std::type_info* type;
        Kind kind;
    };
    // FadeIn and FadeOut share FADE_TO, so add() reads their state through FadeTo.
    static const Entry kKinds[] = {
        {&typeid(MoveBy), Kind::MOVE_BY},       {&typeid(MoveTo), Kind::MOVE_TO},
        {&typeid(Sequence), Kind::SEQUENCE},    {&typeid(RepeatForever), Kind::REPEAT_FOREVER},
        {&typeid(DelayTime), Kind::DELAY},      {&typeid(RotateBy), Kind::ROTATE_BY},
        {&typeid(RotateTo), Kind::ROTATE_TO},   {&typeid(ScaleBy), Kind::SCALE_BY},
        {&typeid(ScaleTo), Kind::SCALE_TO},     {&typeid(FadeTo), Kind::FADE_TO},
        {&typeid(FadeIn), Kind::FADE_TO},       {&typeid(FadeOut), Kind::FADE_TO},
        {&typeid(TintTo), Kind::TINT_TO},       {&typeid(JumpBy), Kind::JUMP_BY},
        {&typeid(Spawn), Kind::SPAWN},          {&typeid(Repeat), Kind::REPEAT},
        {&typeid(EaseAction), Kind::EASE},
    };
    const std::type_info& type = typeid(action);
    // One type_info per type in a program; the names, compared last, cover shared libraries.
    for (const Entry& entry : kKinds) {
        if (entry.type == &type) return entry.kind;
    }
    for (const Entry& entry : kKinds) {
        if (*entry.type == type) return entry.kind;
    }
    return Kind::CUSTOM;
}

// The parts of a composite, each followed by its own parts.
uint32_t ActionProgram::addParts(const CompositeAction& composite, std::vector<Record>& out) {
    uint32_t first = 0;
    uint32_t previous = 0;
    for (size_t k = 0; k < composite.count_; ++k) {
        const CompositeAction::Part& part = composite.parts()[k];
        uint32_t index = add(part.action, out);
        Record& r = out[index];
        r.begin = part.start;
        float end = r.begin + r.duration;
        // A little below the end, so that rounding cannot leave a finished step waiting another
        // frame: a step that begins at 1 s and lasts 2 s ends at 3 s and has its reach at 2.999997
        // s.
        r.reach = end - 1.0e-6f * std::max(1.0f, std::fabs(end));
        // Index 0 is the root and cannot be a part, so 0 stands for none, here as in child, next
        // and data.current.
        if (previous) {
            out[previous].next = index;
        } else {
            first = index;
        }
        previous = index;
    }
    return first;
}

uint32_t ActionProgram::add(Action* action, std::vector<Record>& out) {
    const uint32_t index = static_cast<uint32_t>(out.size());
    // The slot is reserved before any part is added, so a parent precedes its parts and its first
    // part sits right after it; findLeafUnderWay() counts on this when it takes slot 1.
    out.emplace_back();
    Record record;
    record.action = action;
    record.kind = kindOf(*action);
    if (record.kind != Kind::CUSTOM) {
        record.duration = static_cast<FiniteTimeAction*>(action)->getDuration();
    } else if (auto* timed = dynamic_cast<FiniteTimeAction*>(action)) {
        record.duration = timed->getDuration();
        // Lets elapsedAt() read this custom action's own clock, which nextRounds() needs to carry
        // time over.
        if (dynamic_cast<ActionInterval*>(action)) record.flags = kInterval;
    }
    record.inverse = record.duration > 0.0f ? 1.0f / record.duration : 0.0f;
    switch (record.kind) {
        case Kind::MOVE_BY: copyState<MoveBy>(record.data.moveBy, action); break;
        case Kind::MOVE_TO: copyState<MoveTo>(record.data.moveTo, action); break;
        case Kind::ROTATE_BY: copyState<RotateBy>(record.data.rotateBy, action); break;
        case Kind::ROTATE_TO: copyState<RotateTo>(record.data.rotateTo, action); break;
        case Kind::SCALE_BY: copyState<ScaleBy>(record.data.scaleBy, action); break;
        case Kind::SCALE_TO: copyState<ScaleTo>(record.data.scaleTo, action); break;
        case Kind::FADE_TO: copyState<FadeTo>(record.data.fadeTo, action); break;
        case Kind::TINT_TO: copyState<TintTo>(record.data.tintTo, action); break;
        case Kind::JUMP_BY: copyState<JumpBy>(record.data.jumpBy, action); break;
        case Kind::REPEAT: record.data.repeat = {static_cast<Repeat*>(action)->times_, 0}; break;
        case Kind::EASE: {
            auto* ease = static_cast<EaseAction*>(action);
            record.data.ease = {ease->curve_, ease->parameter_};
            break;
        }
        default: break;
    }
    out[index] = record;
    if (record.kind >= Kind::SEQUENCE) out[index].child = addParts(*static_cast<CompositeAction*>(action), out);
    return index;
}

// The actions get their state back as if they had run themselves.
void ActionProgram::clear() {
    // Stopping comes first: it moves the leaf under way back into the records, which the loop
    // below then copies to the actions.
    stop();
    for (uint32_t i = 0; i < count_; ++i) {
        if (!describes(i)) continue;
        const Record& r = records_[i];
        auto* action = static_cast<ActionInterval*>(r.action);
        // Another program may have claimed the action since, or it may sit in a later record too;
        // only the record it is linked to writes back.
        if (action->runProgram_ != this || action->runSlot_ != i) continue;
        action->runProgram_ = nullptr;
        action->target_ = nullptr;
        if (r.flags & kEverAttached) action->originalTarget_ = target_;
        action->elapsed_ = r.elapsed;
        action->done_ = r.done;
    }
    if (many_) ObjectArena::deallocateObject(many_, count_ * sizeof(Record));
    many_ = nullptr;
    records_ = &single_;
    count_ = 0;
    target_ = nullptr;
    selfDriven_ = false;
    if (fast_) fast_->until = -HUGE_VALF;
}

// ---------------------------------------------------------------- running

void ActionProgram::start(Node* target) {
    if (count_ == 0) return;
    target_ = target;
    running_ = true;
    startAt(0);
    findLeafUnderWay();
}

void ActionProgram::update(float t) {
    if (!running_) return;
    leaveLeafUnderWay();
    updateAt(0, t);
}

void ActionProgram::stop() {
    if (!running_) return;
    leaveLeafUnderWay();
    // Cleared before stopAt(), so a stop() called from within a part's own stop returns at once,
    // and loops further up the call stack see that the run is over.
    running_ = false;
    stopAt(0);
}

// Records of built-in kinds describe their actions; a composite stepping itself keeps its own.
bool ActionProgram::describes(uint32_t i) const {
    return records_[i].kind != Kind::CUSTOM && !(selfDriven_ && i == 0);
}

void ActionProgram::startAt(uint32_t i) {
    Record& r = records_[i];
    if (r.kind == Kind::CUSTOM) {
        r.action->startWithTarget(target_);
        return;
    }
    r.elapsed = 0.0f;
    r.done = false;
    r.flags &= static_cast<uint8_t>(~kStarted);
    attach(i);
    switch (r.kind) {
        case Kind::MOVE_BY: r.data.moveBy.begin(*target_); break;
        case Kind::MOVE_TO: r.data.moveTo.begin(*target_); break;
        case Kind::ROTATE_BY: r.data.rotateBy.begin(*target_); break;
        case Kind::ROTATE_TO: r.data.rotateTo.begin(*target_); break;
        case Kind::SCALE_BY: r.data.scaleBy.begin(*target_); break;
        case Kind::SCALE_TO: r.data.scaleTo.begin(*target_); break;
        case Kind::FADE_TO: r.data.fadeTo.begin(*target_); break;
        case Kind::TINT_TO: r.data.tintTo.begin(*target_); break;
        case Kind::JUMP_BY: r.data.jumpBy.begin(*target_); break;
        // This only picks the step; updateSequence() starts it when its turn comes, so that
        // begin() sees the node as the earlier steps left it. The rounds of a repeat wait in the
        // same way.
        case Kind::SEQUENCE: r.data.current = r.child; break;
        case Kind::REPEAT: r.data.repeat.round = 0; break;
        case Kind::SPAWN:
            for (uint32_t c = r.child; c; c = records_[c].next) records_[c].flags &= static_cast<uint8_t>(~kFinished);
            for (uint32_t c = r.child; c && running_; c = records_[c].next) startAt(c);
            break;
        case Kind::REPEAT_FOREVER:
        case Kind::EASE: startAt(r.child); break;
        case Kind::DELAY:
        case Kind::CUSTOM: break;
    }
}

void ActionProgram::updateAt(uint32_t i, float t) {
    // Down through the composites that only hand a progress on, as they do in most frames.
    for (;;) {
        Record& r = records_[i];
        switch (r.kind) {
            case Kind::SEQUENCE: {
                // These breaks leave the switch, not the loop, and lead to the slower path below,
                // for when a part has yet to be started or one ends here.
                if (!(r.flags & kStarted) || t >= 1.0f) break;
                const Record& step = records_[r.data.current];
                const float now = t * r.duration;
                if (now >= step.reach) break;
                i = r.data.current;
                t = progressOf(step, now - step.begin);
                continue;
            }
            case Kind::REPEAT: {
                const Record& inner = records_[r.child];
                // A round of no length cannot be divided up, so updateRepeat() runs the rounds
                // that are left in one call.
                if (!(r.flags & kStarted) || t >= 1.0f || inner.duration <= 0.0f) break;
                const float now = t * r.duration;
                const float roundStart = inner.duration * static_cast<float>(r.data.repeat.round);
                if (reached(now, roundStart + inner.duration)) break;
                i = r.child;
                t = progressOf(inner, now - roundStart);
                continue;
            }
            case Kind::EASE:
                t = EaseAction::apply(r.data.ease.curve, t, r.data.ease.parameter);
                i = r.child;
                continue;
            case Kind::SPAWN: updateSpawn(i, t); return;
            case Kind::CUSTOM: r.action->update(t); return;
            // A repeat forever goes by its inner action's time, never by a progress.
            case Kind::REPEAT_FOREVER: return;
            default: applyLeaf(r.kind, r.data, *target_, t); return;
        }
        // A step or a round ends here, or the first one starts.
        if (r.kind == Kind::SEQUENCE) {
            updateSequence(i, t);
        } else {
            updateRepeat(i, t);
        }
        return;
    }
}

bool ActionProgram::step(float dt) {
    if (!running_) return false;
    leaveLeafUnderWay();
    bool done = false;
    if (records_[0].kind == Kind::REPEAT_FOREVER) {
        stepForever(0, dt);
    } else {
        stepAt(0, dt);
        // A stop from within the step gives false, so the caller does not mistake a run that was
        // already ended for one that has just finished.
        done = running_ && doneAt(0);
    }
    findLeafUnderWay();
    return done;
}

// The time-driven record is the root, or what a repeat forever at the root repeats; the leaf is
// that record itself, or the step under way when it is a sequence.
void ActionProgram::findLeafUnderWay() {
    if (!fast_) return;
    // -HUGE_VALF marks fast_ as holding nothing, and each early return below leaves it that way.
    fast_->until = -HUGE_VALF;
    if (!running_ || selfDriven_ || count_ == 0) return;
    const uint32_t timeSlot = records_[0].kind == Kind::REPEAT_FOREVER ? 1 : 0;
    const Record& time = records_[timeSlot];
    if (time.done) return;
    uint32_t leafSlot = timeSlot;
    float until = time.duration;
    float begin = 0.0f;
    if (time.kind == Kind::SEQUENCE) {
        if (!(time.flags & kStarted)) return;
        leafSlot = time.data.current;
        // time, until and begin all count on the sequence's clock. In the second step of a 1 s and
        // 2 s sequence, begin is 1 and until is 2.999997, the same reach at which updateSequence()
        // ends the step.
        until = records_[leafSlot].reach;
        begin = records_[leafSlot].begin;
    }
    const Record& leaf = records_[leafSlot];
    if (leaf.kind < Kind::FIRST_LEAF || leaf.kind > Kind::LAST_LEAF || leaf.duration <= 0.0f) return;
    fastTimeSlot_ = timeSlot;
    fastLeafSlot_ = leafSlot;
    fast_->time = time.elapsed;
    fast_->until = until;
    fast_->begin = begin;
    fast_->inverse = leaf.inverse;
    fast_->kind = leaf.kind;
    // The state is a copy, so the leaf's record is out of date until leaveLeafUnderWay() puts it
    // back.
    fast_->state = leaf.data;
}

// Puts the leaf under way back into the records, before anything else reads or steps them.
void ActionProgram::leaveLeafUnderWay() {
    if (!fast_ || !(fast_->until > -HUGE_VALF)) return;
    fast_->until = -HUGE_VALF;
    records_[fastTimeSlot_].elapsed = fast_->time;
    records_[fastLeafSlot_].data = fast_->state;
}

void ActionProgram::stepAt(uint32_t i, float dt) {
    Record& r = records_[i];
    switch (r.kind) {
        case Kind::CUSTOM: r.action->step(dt); return;
        case Kind::REPEAT_FOREVER: stepForever(i, dt); return;
        default: break;
    }
    updateAt(i, advance(r, dt));
}

void ActionProgram::stopAt(uint32_t i) {
    Record& r = records_[i];
    switch (r.kind) {
        case Kind::CUSTOM: r.action->stop(); return;
        case Kind::SEQUENCE:
            if (r.data.current && (r.flags & kStarted)) stopAt(r.data.current);
            break;
        case Kind::REPEAT:
            if (r.flags & kStarted) stopAt(r.child);
            break;
        case Kind::SPAWN:
            for (uint32_t c = r.child; c; c = records_[c].next) {
                // Parts that ended at their own duration were already stopped by updateSpawn();
                // the mark keeps them from being stopped twice.
                if (!(records_[c].flags & kFinished)) stopAt(c);
                records_[c].flags |= kFinished;
            }
            break;
        case Kind::REPEAT_FOREVER:
        case Kind::EASE: stopAt(r.child); break;
        default: break;
    }
    r.flags &= static_cast<uint8_t>(~kStarted);
    detach(i);
}

bool ActionProgram::doneAt(uint32_t i) const {
    const Record& r = records_[i];
    switch (r.kind) {
        case Kind::CUSTOM: return r.action->isDone();
        case Kind::REPEAT_FOREVER: return false;
        default: return r.done;
    }
}

float ActionProgram::elapsedAt(uint32_t i) const {
    const Record& r = records_[i];
    if (r.kind != Kind::CUSTOM) return r.elapsed;
    // A custom action without a clock counts as 0, so nextRounds() finds no time to carry over.
    return (r.flags & kInterval) ? static_cast<const ActionInterval*>(r.action)->getElapsed() : 0.0f;
}

// ---------------------------------------------------------------- composites

// Time carries over: a progress past the end of a step finishes it and goes on into the next, and
// steps of no length run at their point in time.
void ActionProgram::updateSequence(uint32_t i, float t) {
    Record& s = records_[i];
    const float now = t * s.duration;
    // With steps of 1 s and 2 s, a first progress of 0.5 is 1.5 s: the first step starts, is taken
    // to 1 and stopped, then the second starts and gets (1.5 - 1) / 2 = 0.25. After the last step
    // current becomes 0, which ends the loop.
    while (uint32_t c = s.data.current) {
        const Record& step = records_[c];
        if (!(s.flags & kStarted)) {
            s.flags |= kStarted;
            startAt(c);
            // Starting or updating a part can run custom code that stops the program; stopAt() has
            // then been through the tree already, so this must return without touching the step
            // again.
            if (!running_) return;
        }
        if (t < 1.0f && now < step.reach) {
            updateAt(c, progressOf(step, now - step.begin));
            return;
        }
        // A finished step gets a last progress of exactly 1, so that it lands on its end value
        // however far the frame went past it.
        updateAt(c, 1.0f);
        if (!running_) return;
        stopAt(c);
        s.flags &= static_cast<uint8_t>(~kStarted);
        s.data.current = step.next;
    }
}

// Every part at the same progress of time; a part ends at its own duration.
void ActionProgram::updateSpawn(uint32_t i, float t) {
    const Record& s = records_[i];
    const float now = t * s.duration;
    for (uint32_t c = s.child; c; c = records_[c].next) {
        Record& part = records_[c];
        if (part.flags & kFinished) continue;
        // In a spawn of 4 s, t = 0.25 is 1 s, which puts a part of 2 s at 0.5; at t = 0.5 that
        // part reaches 1 and is finished.
        float local = (t >= 1.0f || part.duration <= 0.0f) ? 1.0f : std::min(1.0f, now * part.inverse);
        updateAt(c, local);
        if (!running_) return;
        if (local >= 1.0f) {
            // Marked before stopAt(), so that stopping the program from within the part's own stop
            // does not stop the part again.
            part.flags |= kFinished;
            stopAt(c);
        }
    }
}

// Rounds in a row; time carries over between them.
void ActionProgram::updateRepeat(uint32_t i, float t) {
    Record& r = records_[i];
    const uint32_t c = r.child;
    const float length = records_[c].duration;
    const float now = t * r.duration;
    // With rounds of 2 s and a duration of 6 s, t = 0.5 is 3 s: round 0 is finished if it is still
    // running, then round 1, begun at 2 s, gets a progress of 0.5.
    while (r.data.repeat.round < r.data.repeat.times) {
        if (!(r.flags & kStarted)) {
            r.flags |= kStarted;
            startAt(c);
            if (!running_) return;
        }
        float roundStart = length * static_cast<float>(r.data.repeat.round);
        if (t < 1.0f && length > 0.0f && !reached(now, roundStart + length)) {
            updateAt(c, progressOf(records_[c], now - roundStart));
            return;
        }
        updateAt(c, 1.0f);
        if (!running_) return;
        stopAt(c);
        r.flags &= static_cast<uint8_t>(~kStarted);
        ++r.data.repeat.round;
    }
}

// The inner action by its own time; the time past the end of a round starts the next.
void ActionProgram::stepForever(uint32_t i, float dt) {
    const uint32_t c = records_[i].child;
    stepAt(c, dt);
    if (running_ && doneAt(c)) nextRounds(c);
}

void ActionProgram::nextRounds(uint32_t c) {
    // Bounded so that a round of no length cannot spin: it simply runs once per frame.
    for (int rounds = 0; running_ && doneAt(c) && rounds < 64; ++rounds) {
        // Read before startAt(), which sets a record's elapsed time back to 0. A round of 1 s with
        // 1.25 s elapsed leaves 0.25 s, which is stepped into the next round.
        float over = elapsedAt(c) - records_[c].duration;
        startAt(c);
        if (!running_ || over <= 0.0f || records_[c].duration <= 0.0f) break;
        stepAt(c, over);
    }
}

}  // namespace engine
