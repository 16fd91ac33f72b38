#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/action/ActionProgram.h"
#include "engine/base/Prefetch.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on their nodes. Stepped once per frame by the scheduler (after every other callback);
// actions step in the order they were run.
//
// Each running action is a track: the action (retained) and its program, the action as data in the
// manager's own storage (see ActionProgram). Tracks live in slots that never move; a node keeps
// the list of its tracks, so whatever is asked of one node's actions visits that node's tracks
// only. What a frame reads of each running action, its node and its leaf under way, lies in one
// array in the order the actions run, so the usual frame is one pass over it.
//
// A node with actions is retained until its last action ends or is removed; that reference then
// goes to the frame's autorelease pool, so no node is destroyed in the middle of an engine call.
// An action's callback may remove its own node or an ancestor (with cleanup) or stop any action:
// removed actions stop at once, and what they hold is let go of after the step. Actions added
// during a step start on the next frame.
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
    size_t getNumberOfRunningActions() const { return running_; }
    // Pointer comparison only: true while the action is one of the target's running actions.
    bool isActionRunning(const Action* action, const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    // Once a few thousand actions have run side by side, what a pass over their tracks reads lies
    // beyond the caches.
    bool tracksScattered() const { return slotCount_ >= kScatteredFrom; }
    // For a pass that removes the actions of many nodes in turn: asks the memory for what removing
    // the first action of `target` reads, in three stages (its track; the track's hot part and
    // records; the actions in them), each a node or more after the one before, since a stage reads
    // what the one before fetched.
    void prefetchRemoval(const Node* target, int stage) const;

    // For a node destroyed while it still had actions (deleted by hand): drops them without
    // touching the node's count.
    void forgetTarget(Node* target);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kChunkBits = 8;

    // What a frame reads of a running action.
    struct Hot {
        Node* node = nullptr;  // null once the action is removed
        ActionProgram::LeafUnderWay leaf;
        uint32_t slot = 0;  // its track's
    };
    struct Track {
        ActionProgram program;
        Action* action = nullptr;  // retained while the slot is taken
        Hot* hot = nullptr;
        uint32_t slot = 0;
        uint32_t previousOnTarget = kNone;
        uint32_t nextOnTarget = kNone;
        bool live = false;
    };
    // Added during a step: the array must not move then.
    struct Pending {
        Hot hot;
        Track* track;
    };

    Track& track(uint32_t slot) const { return chunks_[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)]; }
    uint32_t takeSlot();
    void link(uint32_t slot, Node* target);
    void unlink(uint32_t slot, Node* target);
    void appendHot(const Hot& hot, Track* t);
    void place(size_t index);
    void remove(Track& t, bool keepTargetReference);
    void letGo(Track& t);
    template <class Match>
    void removeMatching(Node* target, Match&& match, bool all);
    template <bool ahead>
    void stepAll(float dt);
    void mergePending();
    void compact();

    std::vector<std::unique_ptr<Track[]>> chunks_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> freeSlots_;
    // In the order the actions were run; removed ones stay until compact() drops them.
    std::vector<Hot> hot_;
    std::vector<Track*> hotTracks_;
    size_t removedInOrder_ = 0;
    std::deque<Pending> pending_;
    // Removed during a step: let go of after it.
    std::vector<Track*> letGoAfterStep_;
    size_t running_ = 0;
    bool updating_ = false;
};

}  // namespace engine
