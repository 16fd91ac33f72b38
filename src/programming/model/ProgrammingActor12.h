#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 12, set variable.
class ProgrammingActor12 : public BaseProgrammingActor {
public:
    static ProgrammingActor12* create();

    void initWithNode(engine::Node* node) override;
};
