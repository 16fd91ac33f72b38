#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 2, wait N seconds.
class ProgrammingActor2 : public BaseProgrammingActor {
public:
    static ProgrammingActor2* create();

    void initWithNode(engine::Node* node) override;
};
