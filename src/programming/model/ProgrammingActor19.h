#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 19, sound level.
class ProgrammingActor19 : public BaseProgrammingActor {
public:
    static ProgrammingActor19* create();

    void initWithNode(engine::Node* node) override;
};
