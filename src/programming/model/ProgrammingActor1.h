#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 1, set motor speed.
class ProgrammingActor1 : public BaseProgrammingActor {
public:
    static ProgrammingActor1* create();

    void initWithNode(engine::Node* node) override;
};
