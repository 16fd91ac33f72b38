#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 15, play sound.
class ProgrammingActor15 : public BaseProgrammingActor {
public:
    static ProgrammingActor15* create();

    void initWithNode(engine::Node* node) override;
};
