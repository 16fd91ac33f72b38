#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class ActionProgram;
class Node;

// Something that changes a node over time. Run it with Node::runAction; the action manager steps it
// once per frame with the frame's dt and drops it when it is done. An action runs on one node at a
// time: clone() it to run the same thing elsewhere.
//
// The built-in kinds are descriptions: the action manager copies what they say into its own
// storage and steps that, so their virtual functions below run only when something else drives
// them. Subclasses of other kinds (and of built-in ones) are stepped through these functions.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, not yet started copy (autoreleased).
    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; the target is cleared.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Sets the state at progress t in 0..1.
    virtual void update(float t);

    Node* getTarget() const;
    Node* getOriginalTarget() const;
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    int tag_ = INVALID_TAG;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    // Set while a program steps this action from its own storage: where its state lives then
    // (written back here when the program lets go of it).
    ActionProgram* runProgram_ = nullptr;
    uint32_t runSlot_ = 0;

private:
    friend class ActionProgram;
};

}  // namespace engine
