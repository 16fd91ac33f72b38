#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 17, when light.
class ProgrammingActor17 : public BaseProgrammingActor {
public:
    static ProgrammingActor17* create();

    void initWithNode(engine::Node* node) override;
};
