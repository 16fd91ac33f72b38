#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 5, when tilted.
class ProgrammingActor5 : public BaseProgrammingActor {
public:
    static ProgrammingActor5* create();

    void initWithNode(engine::Node* node) override;
};
