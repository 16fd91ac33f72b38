#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on their nodes. Stepped once per frame by the scheduler (after every other callback).
//
// A node with actions is retained until its last action ends or is removed. During a step the node
// and the action being stepped are retained too, so an action's callback may remove its own node or
// an ancestor (with cleanup) or stop any action: removed actions stop at once and are freed after the
// step. Actions added during a step start on the next frame. Targets are stepped in the order they
// got their first action, and each target's actions in the order they were run.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // An action already running somewhere is refused (logged).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(const Node* target);
    // Removes this action from its target if it runs there; compares pointers only, so a stale
    // pointer is harmless.
    void removeActionFromTarget(const Action* action, const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    size_t getNumberOfRunningActions() const;
    // Pointer comparison only: true while the action is one of the target's running actions.
    bool isActionRunning(const Action* action, const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null slots are removed actions awaiting compaction
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void removeSlot(Element& element, size_t index);
    void compact();

    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<std::unique_ptr<Element>> elements_;
    unsigned long long stepSerial_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
