#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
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

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Removed actions wait in the run order until a compaction; keep them from piling up.
    if (!updating_ && removedInOrder_ > order_.size() / 2) compact();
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
    order_.push_back(&t);
    ++running_;
    t.program.build(action);
    t.program.start(target);
}

void ActionManager::remove(Track& t, bool keepTargetReference) {
    if (!t.live) return;
    t.live = false;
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
    for (size_t i = 0; i < order_.size(); ++i) remove(*order_[i], false);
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
    // Tracks never move, and those added during the step lie beyond n. The nodes are scattered
    // over the heap: ask for them a few tracks ahead.
    constexpr size_t kAhead = 8;
    const size_t n = order_.size();
    auto stepTrack = [this, dt](Track& t) {
        // A removed track's node may be gone (deleted by hand): look at it only when live.
        if (!t.live || t.program.getTarget()->actionsPaused_) return;
        if (t.program.stepRunning(dt) && t.live) remove(t, false);
    };
    size_t i = 0;
    for (; i + kAhead < n; ++i) {
        __builtin_prefetch(order_[i + kAhead]->program.getTarget());
        stepTrack(*order_[i]);
    }
    for (; i < n; ++i) stepTrack(*order_[i]);
    updating_ = false;
    for (Track* t : letGoAfterStep_) letGo(*t);
    letGoAfterStep_.clear();
    if (removedInOrder_ > 0) compact();
}

void ActionManager::compact() {
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](const Track* t) {
                                    if (t->live) return false;
                                    freeSlots_.push_back(t->slot);
                                    return true;
                                }),
                 order_.end());
    removedInOrder_ = 0;
}

}  // namespace engine
