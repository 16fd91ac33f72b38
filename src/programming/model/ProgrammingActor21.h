#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 21, when voice command.
class ProgrammingActor21 : public BaseProgrammingActor {
public:
    static ProgrammingActor21* create();

    void initWithNode(engine::Node* node) override;
};
