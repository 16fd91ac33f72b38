#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 8, if-else.
class ProgrammingActor8 : public BaseProgrammingActor {
public:
    static ProgrammingActor8* create();

    void initWithNode(engine::Node* node) override;
};
