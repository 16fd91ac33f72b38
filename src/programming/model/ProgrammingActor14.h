#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 14, random between: a whole number from the first slot's value to the second's.
class ProgrammingActor14 : public BaseProgrammingActor {
public:
    static ProgrammingActor14* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
};
