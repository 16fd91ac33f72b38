#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 18, tilt value.
class ProgrammingActor18 : public BaseProgrammingActor {
public:
    static ProgrammingActor18* create();

    void initWithNode(engine::Node* node) override;
};
