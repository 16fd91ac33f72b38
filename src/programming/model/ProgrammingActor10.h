#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 10, arithmetic.
class ProgrammingActor10 : public BaseProgrammingActor {
public:
    static ProgrammingActor10* create();

    void initWithNode(engine::Node* node) override;
};
