#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 7, if.
class ProgrammingActor7 : public BaseProgrammingActor {
public:
    static ProgrammingActor7* create();

    void initWithNode(engine::Node* node) override;
};
