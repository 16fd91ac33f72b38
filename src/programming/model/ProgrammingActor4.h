#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 4, number.
class ProgrammingActor4 : public BaseProgrammingActor {
public:
    static ProgrammingActor4* create();

    void initWithNode(engine::Node* node) override;
};
