#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 7, if: runs the chain in its mouth when the first value slot holds a value
// other than 0, then hands on.
class ProgrammingActor7 : public BaseProgrammingActor {
public:
    static ProgrammingActor7* create();

    void initWithNode(engine::Node* node) override;
    float getDuration() override { return 0.0f; }
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
};
