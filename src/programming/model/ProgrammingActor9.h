#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 9, compare.
class ProgrammingActor9 : public BaseProgrammingActor {
public:
    static ProgrammingActor9* create();

    void initWithNode(engine::Node* node) override;
};
