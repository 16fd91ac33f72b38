#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on their nodes. Stepped once per frame by the scheduler (after every other callback);
// actions step in the order they were run.
//
// A node with actions is retained until its last action ends or is removed; that reference then
// goes to the frame's autorelease pool, so no node is destroyed in the middle of an engine call.
// During a step the node and the action being stepped are retained too, so an action's callback may
// remove its own node or an ancestor (with cleanup) or stop any action: removed actions stop at once
// and their slots are reclaimed after the step. Actions added during a step start on the next frame.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // An action already running somewhere is refused (logged).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    // Removes this action from its target if it runs there; compares pointers only, so a stale
    // pointer is harmless.
    void removeActionFromTarget(const Action* action, Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    size_t getNumberOfRunningActions() const;
    // Pointer comparison only: true while the action is one of the target's running actions.
    bool isActionRunning(const Action* action, const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    // For a node destroyed while it still had actions (deleted by hand): drops them without
    // touching the node's count.
    void forgetTarget(Node* target);

private:
    struct Entry {
        Node* target;
        Action* action;  // null: removed, reclaimed by compact()
    };

    void removeEntry(size_t index, bool keepTargetReference);
    template <class Match>
    void removeMatching(Node* target, Match&& match, bool all);
    void compact();

    std::vector<Entry> entries_;
    unsigned int stepSerial_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
