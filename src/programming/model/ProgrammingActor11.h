#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 11, variable.
class ProgrammingActor11 : public BaseProgrammingActor {
public:
    static ProgrammingActor11* create();

    void initWithNode(engine::Node* node) override;
};
