#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 6, back to start.
class ProgrammingActor6 : public BaseProgrammingActor {
public:
    static ProgrammingActor6* create();

    void initWithNode(engine::Node* node) override;
};
