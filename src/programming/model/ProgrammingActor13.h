#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 13, change variable.
class ProgrammingActor13 : public BaseProgrammingActor {
public:
    static ProgrammingActor13* create();

    void initWithNode(engine::Node* node) override;
};
