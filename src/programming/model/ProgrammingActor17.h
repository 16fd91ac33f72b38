#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 17, when light: the run step polls the light level (fires above 100).
class ProgrammingActor17 : public BaseProgrammingActor {
public:
    static ProgrammingActor17* create();

    void initWithNode(engine::Node* node) override;
    void runProActor() override;
    void stopProActor() override {}
};
