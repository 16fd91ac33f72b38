#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action again and again until stopped; the time past the end of a round starts the next.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool init(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return inner_; }

private:
    // The inner action ended: runs it again with the time left over.
    void startNextRounds();

    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
