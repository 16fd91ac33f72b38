#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

uint32_t ActionManager::takeSlot() {
    if (!freeSlots_.empty()) {
        uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if ((slotCount_ >> kChunkBits) == chunks_.size()) chunks_.emplace_back(new Track[1u << kChunkBits]);
    track(slotCount_).slot = slotCount_;
    return slotCount_++;
}

void ActionManager::link(uint32_t slot, Node* target) {
    Track& t = track(slot);
    t.previousOnTarget = target->lastAction_;
    t.nextOnTarget = kNone;
    if (target->lastAction_ != kNone) {
        track(target->lastAction_).nextOnTarget = slot;
    } else {
        target->firstAction_ = slot;
    }
    target->lastAction_ = slot;
}

void ActionManager::unlink(uint32_t slot, Node* target) {
    Track& t = track(slot);
    (t.previousOnTarget != kNone ? track(t.previousOnTarget).nextOnTarget : target->firstAction_) = t.nextOnTarget;
    (t.nextOnTarget != kNone ? track(t.nextOnTarget).previousOnTarget : target->lastAction_) = t.previousOnTarget;
    t.previousOnTarget = t.nextOnTarget = kNone;
}

void ActionManager::appendHot(const Hot& hot, Track* t) {
    const bool moves = hot_.size() == hot_.capacity();
    hot_.push_back(hot);
    hotTracks_.push_back(t);
    if (!moves) {
        place(hot_.size() - 1);
        return;
    }
    for (size_t i = 0; i < hot_.size(); ++i) place(i);
}

// Tells the track, and its program, where its hot part now is.
void ActionManager::place(size_t index) {
    Track* t = hotTracks_[index];
    t->hot = &hot_[index];
    t->program.keepLeafUnderWayIn(&hot_[index].leaf);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Removed actions wait in the run order until a compaction; keep them from piling up.
    if (!updating_ && removedInOrder_ > hot_.size() / 2) compact();
    if (action->getTarget()) {
        log("ActionManager::addAction: the action is already running; clone it to run it twice");
        return;
    }
    if (target->actionCount_++ == 0) {
        target->retain();
        target->actionsPaused_ = paused;
    }
    action->retain();
    uint32_t slot = takeSlot();
    Track& t = track(slot);
    t.action = action;
    t.live = true;
    link(slot, target);
    ++running_;
    Hot hot;
    hot.node = target;
    hot.slot = slot;
    if (updating_) {
        pending_.push_back({hot, &t});
        t.hot = &pending_.back().hot;
        t.program.keepLeafUnderWayIn(&t.hot->leaf);
    } else {
        appendHot(hot, &t);
    }
    t.program.build(action);
    t.program.start(target);
}

void ActionManager::remove(Track& t, bool keepTargetReference) {
    if (!t.live) return;
    t.live = false;
    t.hot->node = nullptr;
    --running_;
    ++removedInOrder_;
    Node* target = t.program.getTarget();
    unlink(t.slot, target);
    if (--target->actionCount_ == 0 && !keepTargetReference) target->autorelease();
    t.program.stop();
    if (updating_) {
        letGoAfterStep_.push_back(&t);
    } else {
        letGo(t);
    }
}

void ActionManager::letGo(Track& t) {
    t.program.clear();
    Action* action = t.action;
    t.action = nullptr;
    action->release();
}

template <class Match>
void ActionManager::removeMatching(Node* target, Match&& match, bool all) {
    if (!target) return;
    // A removal stops an action, and that may remove others: start over from the first each time.
    for (uint32_t slot = target->firstAction_; slot != kNone;) {
        Track& t = track(slot);
        if (!match(t.action)) {
            slot = t.nextOnTarget;
            continue;
        }
        remove(t, false);
        if (!all) return;
        slot = target->firstAction_;
    }
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < hotTracks_.size(); ++i) remove(*hotTracks_[i], false);
    for (size_t i = 0; i < pending_.size(); ++i) remove(*pending_[i].track, false);
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    while (target->firstAction_ != kNone) remove(track(target->firstAction_), false);
}

void ActionManager::removeActionFromTarget(const Action* action, Node* target) {
    if (!action) return;
    removeMatching(target, [action](const Action* a) { return a == action; }, false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeMatching(target, [tag](const Action* a) { return a->getTag() == tag; }, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeMatching(target, [tag](const Action* a) { return a->getTag() == tag; }, true);
}

void ActionManager::forgetTarget(Node* target) {
    if (!target) return;
    while (target->firstAction_ != kNone) remove(track(target->firstAction_), true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (uint32_t slot = target->firstAction_; slot != kNone; slot = track(slot).nextOnTarget) {
        if (track(slot).action->getTag() == tag) return track(slot).action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return target ? target->actionCount_ : 0;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    size_t count = 0;
    if (!target) return count;
    for (uint32_t slot = target->firstAction_; slot != kNone; slot = track(slot).nextOnTarget) {
        if (track(slot).action->getTag() == tag) ++count;
    }
    return count;
}

bool ActionManager::isActionRunning(const Action* action, const Node* target) const {
    if (!action || !target) return false;
    for (uint32_t slot = target->firstAction_; slot != kNone; slot = track(slot).nextOnTarget) {
        if (track(slot).action == action) return true;
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->actionsPaused_ = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (target) target->actionsPaused_ = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return target && target->actionsPaused_; }

void ActionManager::update(float dt) {
    if (removedInOrder_ > 0) compact();
    updating_ = true;
    // Up to a few thousand actions, what the step reads stays in the caches and asking for it
    // ahead only costs time.
    if (hot_.size() >= kScatteredFrom) {
        stepAll<true>(dt);
    } else {
        stepAll<false>(dt);
    }
    updating_ = false;
    for (Track* t : letGoAfterStep_) letGo(*t);
    letGoAfterStep_.clear();
    mergePending();
    if (removedInOrder_ > 0) compact();
}

// Nothing moves during the step: additions wait in pending_, so the arrays stay put (held in
// locals, they are not read again after every store to a node). With `ahead`, what a step reads,
// scattered over memory, is asked for a few actions before it is needed: the node, and for an
// action whose leaf ends in this step, its track and then its program's records.
template <bool ahead>
void ActionManager::stepAll(float dt) {
    constexpr size_t kNodeAhead = 16;
    constexpr size_t kTrackAhead = 8;
    constexpr size_t kRecordsAhead = 4;
    const size_t n = hot_.size();
    Hot* const hot = hot_.data();
    Track* const* const tracks = hotTracks_.data();
    uint32_t ending = 0;  // bit k: the action k places ahead of this one ends in this step
    for (size_t i = 0; i < n; ++i) {
        if (ahead) {
            if (i + kNodeAhead < n) __builtin_prefetch(hot[i + kNodeAhead].node, 1);
            if (i + kTrackAhead < n && hot[i + kTrackAhead].leaf.endsBy(dt)) {
                ending |= 1u << kTrackAhead;
                prefetchBytes(tracks[i + kTrackAhead], sizeof(Track));
            }
            if (ending & (1u << kRecordsAhead)) tracks[i + kRecordsAhead]->program.prefetchRecords();
            ending >>= 1;
        }
        Hot& h = hot[i];
        Node* node = h.node;
        if (!node || node->actionsPaused_) continue;
        if (h.leaf.step(dt, *node)) continue;
        Track& t = *tracks[i];
        if (t.program.step(dt) && t.live) remove(t, false);
    }
}

void ActionManager::prefetchRemoval(const Node* target, int stage) const {
    if (!target || target->firstAction_ == kNone) return;
    const Track& t = track(target->firstAction_);
    switch (stage) {
        case 0: prefetchBytes(&t, sizeof(Track)); break;
        case 1:
            __builtin_prefetch(t.hot, 1);
            t.program.prefetchRecords();
            break;
        default: t.program.prefetchActions(); break;
    }
}

void ActionManager::mergePending() {
    for (Pending& p : pending_) {
        if (p.track->live) {
            appendHot(p.hot, p.track);
        } else {
            // Removed before it ever stepped, and already let go of.
            freeSlots_.push_back(p.track->slot);
            --removedInOrder_;
        }
    }
    pending_.clear();
}

void ActionManager::compact() {
    size_t kept = 0;
    for (size_t i = 0; i < hot_.size(); ++i) {
        // A removed action's hot part says so itself: the track is read only to move a kept one.
        if (!hot_[i].node) {
            freeSlots_.push_back(hot_[i].slot);
            continue;
        }
        if (kept != i) {
            hot_[kept] = hot_[i];
            hotTracks_[kept] = hotTracks_[i];
            place(kept);
        }
        ++kept;
    }
    hot_.resize(kept);
    hotTracks_.resize(kept);
    removedInOrder_ = 0;
}

}  // namespace engine
