#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/action/EaseAction.h"
#include "engine/action/FadeTo.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/TintTo.h"
#include "engine/base/Prefetch.h"

namespace engine {

class Action;
class CompositeAction;
class Node;

// An action as data: the action and the actions it is made of (the steps of a sequence, what a
// repeat repeats, what an ease eases) flattened into one block of records in pre-order, each with
// its kind, its timing (1 / duration worked out once) and the step state of its kind, and stepped
// by a switch on the kind. The built-in kinds are copied in; any other action, a subclass of a
// built-in kind included, becomes a record that calls the action's own virtual functions.
//
// The actions it was built from keep describing it: while the program holds them, an action of a
// built-in kind reads its target, elapsed time and done flag from its record, and gets them back
// when the program lets go of it, as if it had run itself. The actions must outlive the program.
//
// A program runs on one node. Anything it calls may stop it (a callback that removes the action or
// its node): a stopped program returns from the step at once and touches nothing more.
//
// In most frames nothing but time passes: one leaf goes on, driven by the elapsed time of one
// record (the leaf itself, or a sequence that goes by its own time). The program lifts that leaf
// out into a LeafUnderWay kept where its owner wants it (the action manager keeps them all side by
// side, in the order the actions run), and the owner steps it without the program until it asks
// for the program again.
class ActionProgram {
public:
    enum class Kind : uint8_t {
        CUSTOM,
        // The leaves: stepped by time, and applied to the node at a progress.
        DELAY,
        MOVE_BY,
        MOVE_TO,
        ROTATE_BY,
        ROTATE_TO,
        SCALE_BY,
        SCALE_TO,
        FADE_TO,
        TINT_TO,
        JUMP_BY,
        FIRST_LEAF = DELAY,
        LAST_LEAF = JUMP_BY,
        // Composites.
        SEQUENCE,
        SPAWN,
        REPEAT,
        REPEAT_FOREVER,
        EASE,
    };

    // The step state of a record's kind.
    union StepState {
        StepState() {}
        MoveBy::State moveBy;
        MoveTo::State moveTo;
        RotateBy::State rotateBy;
        RotateTo::State rotateTo;
        ScaleBy::State scaleBy;
        ScaleTo::State scaleTo;
        FadeTo::State fadeTo;
        TintTo::State tintTo;
        JumpBy::State jumpBy;
        uint32_t current;  // sequence: the step under way (0 once all are done)
        struct {
            unsigned int times;
            unsigned int round;
        } repeat;
        struct {
            EaseAction::Curve curve;
            float parameter;
        } ease;
    };

    // The leaf under way: it goes on while the driving time stays below `until`.
    struct LeafUnderWay {
        float time = 0.0f;
        float until = -HUGE_VALF;  // minus infinity: none, ask the program
        float begin = 0.0f;        // the time at which the leaf began
        float inverse = 0.0f;      // 1 / the leaf's duration
        Kind kind = Kind::CUSTOM;
        StepState state;

        // Whether a step by dt is the program's to take.
        bool endsBy(float dt) const { return !(time + dt < until); }
        // Steps it by dt if the leaf goes on; false when the program must take the step.
        __attribute__((always_inline)) bool step(float dt, Node& target) {
            const float now = time + dt;
            if (!(now < until)) return false;
            time = now;
            // Held to 0...1 without branches (minss, maxss); a NaN stays a NaN as before.
            const float t = std::max(std::min((now - begin) * inverse, 1.0f), 0.0f);
            applyLeaf(kind, state, target, t);
            return true;
        }
    };

    __attribute__((always_inline)) static void applyLeaf(Kind kind, StepState& state, Node& target, float t) {
        // The commonest kind first, ahead of the jump.
        if (kind == Kind::MOVE_BY) {
            state.moveBy.apply(target, t);
            return;
        }
        switch (kind) {
            case Kind::MOVE_TO: state.moveTo.apply(target, t); return;
            case Kind::ROTATE_BY: state.rotateBy.apply(target, t); return;
            case Kind::ROTATE_TO: state.rotateTo.apply(target, t); return;
            case Kind::SCALE_BY: state.scaleBy.apply(target, t); return;
            case Kind::SCALE_TO: state.scaleTo.apply(target, t); return;
            case Kind::FADE_TO: state.fadeTo.apply(target, t); return;
            case Kind::TINT_TO: state.tintTo.apply(target, t); return;
            case Kind::JUMP_BY: state.jumpBy.apply(target, t); return;
            default: return;
        }
    }

    ActionProgram() = default;
    ~ActionProgram();
    ActionProgram(const ActionProgram&) = delete;
    ActionProgram& operator=(const ActionProgram&) = delete;

    // Makes the program from `action` (stopping and replacing any earlier one). With `selfDriven`
    // the root action keeps its own target and time: a composite action stepped by hand.
    void build(Action* action, bool selfDriven = false);
    // Stops it and lets go of the actions.
    void clear();
    // Where the leaf under way is kept from now on (its contents move there with it); null for
    // none. The program reads and writes it only in its own calls.
    void keepLeafUnderWayIn(LeafUnderWay* place) { fast_ = place; }

    void start(Node* target);
    // Time-driven, as Action::step: adds dt and moves to the new progress, leaf under way or not.
    // Returns whether the program is done, as isDone() would after it.
    bool step(float dt);
    // Progress-driven, as Action::update.
    void update(float t);
    void stop();
    bool isRunning() const { return running_; }
    // A hint for a step to come: asks the memory for the records.
    void prefetchRecords() const { prefetchBytes(records_, count_ * sizeof(Record)); }
    // And for the actions in the records, which stopping and letting go of them write: the first
    // line of each, and the next of a composite (its parts).
    void prefetchActions() const {
        for (uint32_t i = 0; i < count_; ++i) {
            prefetchLines(records_[i].action, records_[i].kind > Kind::LAST_LEAF ? 2 : 1);
        }
    }
    bool isDone() const { return count_ > 0 && doneAt(0); }
    Node* getTarget() const { return target_; }

    // The state of the record that the action whose slot this is runs as.
    Node* targetOf(uint32_t slot) const { return (records_[slot].flags & kAttached) ? target_ : nullptr; }
    Node* originalTargetOf(uint32_t slot, Node* before) const {
        return (records_[slot].flags & kEverAttached) ? target_ : before;
    }
    bool isDone(uint32_t slot) const { return doneAt(slot); }
    float elapsed(uint32_t slot) const {
        return fast_ && fast_->until > -HUGE_VALF && slot == fastTimeSlot_ ? fast_->time : elapsedAt(slot);
    }

private:
    // Record flags.
    static constexpr uint8_t kStarted = 1;   // a sequence's current step, or a repeat's round, under way
    static constexpr uint8_t kFinished = 2;  // a part of a spawn that has ended
    static constexpr uint8_t kInterval = 4;  // a custom record whose action is an ActionInterval
    static constexpr uint8_t kAttached = 8;  // started and not stopped: its action has a target
    static constexpr uint8_t kEverAttached = 16;

    struct Record {
        Action* action = nullptr;
        // Parts of a composite: the first one, and each part's next sibling (0 ends: the root is
        // never a part).
        uint32_t child = 0;
        uint32_t next = 0;
        float duration = 0.0f;
        float inverse = 0.0f;  // 1 / duration, 0 for a duration of 0
        float begin = 0.0f;    // as a step of a sequence: when it starts in the sequence
        float reach = 0.0f;    // and the time from which it counts as ended
        float elapsed = 0.0f;
        Kind kind = Kind::CUSTOM;
        bool done = false;  // time-driven and past its duration
        uint8_t flags = 0;
        StepState data;
    };

    static Kind kindOf(const Action& action);
    static uint32_t add(Action* action, std::vector<Record>& out);
    template <class Concrete, class State>
    static void copyState(State& into, const Action* from);
    static uint32_t addParts(const CompositeAction& composite, std::vector<Record>& out);

    // Adds dt to a record's time; gives the progress to hand on.
    static float advance(Record& r, float dt) {
        r.elapsed += dt;
        const bool done = r.elapsed >= r.duration;
        r.done = done;
        float t = std::max(0.0f, std::min(1.0f, r.elapsed * r.inverse));
        return done || r.duration <= 0.0f ? 1.0f : t;
    }
    static float progressOf(const Record& part, float time);
    void attach(uint32_t i) { records_[i].flags |= kAttached | kEverAttached; }
    void detach(uint32_t i) { records_[i].flags &= static_cast<uint8_t>(~kAttached); }
    bool describes(uint32_t i) const;
    void startAt(uint32_t i);
    void findLeafUnderWay();
    void leaveLeafUnderWay();
    void stepAt(uint32_t i, float dt);
    void updateAt(uint32_t i, float t);
    void stopAt(uint32_t i);
    bool doneAt(uint32_t i) const;
    float elapsedAt(uint32_t i) const;
    void updateSequence(uint32_t i, float t);
    void updateSpawn(uint32_t i, float t);
    void updateRepeat(uint32_t i, float t);
    void stepForever(uint32_t i, float dt);
    void nextRounds(uint32_t inner);

    LeafUnderWay* fast_ = nullptr;
    uint32_t fastTimeSlot_ = 0;
    uint32_t fastLeafSlot_ = 0;
    Node* target_ = nullptr;
    bool running_ = false;
    bool selfDriven_ = false;
    uint32_t count_ = 0;
    Record* records_ = &single_;
    Record* many_ = nullptr;  // from the object arena
    // One record lives here, more on the heap: most actions run alone.
    Record single_;
};

}  // namespace engine
