#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 3, repeat N times.
class ProgrammingActor3 : public BaseProgrammingActor {
public:
    static ProgrammingActor3* create();

    void initWithNode(engine::Node* node) override;
};
