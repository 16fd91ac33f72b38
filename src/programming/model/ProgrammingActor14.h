#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 14, random between.
class ProgrammingActor14 : public BaseProgrammingActor {
public:
    static ProgrammingActor14* create();

    void initWithNode(engine::Node* node) override;
};
