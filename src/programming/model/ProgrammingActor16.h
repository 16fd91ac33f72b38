#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 16, when louder than.
class ProgrammingActor16 : public BaseProgrammingActor {
public:
    static ProgrammingActor16* create();

    void initWithNode(engine::Node* node) override;
};
