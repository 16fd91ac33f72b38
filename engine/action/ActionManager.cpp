#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager::addAction: the action is already running; clone it to run it twice");
        return;
    }
    if (target->actionCount_++ == 0) {
        target->retain();
        target->actionsPaused_ = paused;
    }
    action->retain();
    action->addedInStep_ = updating_ ? stepSerial_ : 0;
    entries_.push_back({target, action});
    action->startWithTarget(target);
}

void ActionManager::removeEntry(size_t index, bool keepTargetReference) {
    Entry& entry = entries_[index];
    Action* action = entry.action;
    if (!action) return;
    Node* target = entry.target;
    entry.action = nullptr;
    needsCompact_ = true;
    if (--target->actionCount_ == 0 && !keepTargetReference) target->autorelease();
    action->stop();
    action->release();
}

template <class Match>
void ActionManager::removeMatching(Node* target, Match&& match, bool all) {
    if (!target || target->actionCount_ == 0) return;
    for (size_t i = 0; i < entries_.size() && target->actionCount_ > 0; ++i) {
        const Entry& entry = entries_[i];
        if (entry.target != target || !entry.action || !match(entry.action)) continue;
        removeEntry(i, false);
        if (!all) return;
    }
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < entries_.size(); ++i) removeEntry(i, false);
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeMatching(target, [](const Action*) { return true; }, true);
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
    if (!target || target->actionCount_ == 0) return;
    for (size_t i = 0; i < entries_.size() && target->actionCount_ > 0; ++i) {
        if (entries_[i].target == target && entries_[i].action) removeEntry(i, true);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || target->actionCount_ == 0) return nullptr;
    for (const Entry& entry : entries_) {
        if (entry.target == target && entry.action && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return target ? target->actionCount_ : 0;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    if (!target || target->actionCount_ == 0) return 0;
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [target, tag](const Entry& e) {
        return e.target == target && e.action && e.action->getTag() == tag;
    }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.action != nullptr; }));
}

bool ActionManager::isActionRunning(const Action* action, const Node* target) const {
    if (!action || !target || target->actionCount_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [action, target](const Entry& e) { return e.action == action && e.target == target; });
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->actionsPaused_ = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (target) target->actionsPaused_ = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return target && target->actionsPaused_; }

void ActionManager::update(float dt) {
    updating_ = true;
    // 0 marks actions added outside a step, so the serial skips it when it wraps.
    if (++stepSerial_ == 0) stepSerial_ = 1;
    // Entries are only appended or nulled while updating, so indexes stay valid.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (i + 4 < n) {
            // The nodes and actions are scattered over the heap: ask for them a few steps ahead.
            __builtin_prefetch(entries_[i + 4].action);
            __builtin_prefetch(entries_[i + 4].target);
        }
        const Entry entry = entries_[i];
        Action* action = entry.action;
        if (!action || action->addedInStep_ == stepSerial_) continue;
        Node* target = entry.target;
        if (target->actionsPaused_) continue;
        target->retain();
        action->retain();
        action->step(dt);
        if (entries_[i].action == action && action->isDone()) removeEntry(i, false);
        action->release();
        target->release();
    }
    updating_ = false;
    if (needsCompact_) compact();
}

void ActionManager::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.action; }),
                   entries_.end());
    needsCompact_ = false;
}

}  // namespace engine
