#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 20, light level: the light level the phone reports, as a number.
class ProgrammingActor20 : public BaseProgrammingActor {
public:
    static ProgrammingActor20* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
};
