#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 6, back to start: nothing of its own; the run step restarts the top block.
class ProgrammingActor6 : public BaseProgrammingActor {
public:
    static ProgrammingActor6* create();

    void initWithNode(engine::Node* node) override;
};
