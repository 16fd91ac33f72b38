#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 20, light level.
class ProgrammingActor20 : public BaseProgrammingActor {
public:
    static ProgrammingActor20* create();

    void initWithNode(engine::Node* node) override;
};
