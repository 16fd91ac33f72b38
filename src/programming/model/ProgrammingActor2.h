#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 2, wait: the block waits the first value slot's value, else the number in
// "vacancy_input", in whole seconds before it hands on.
class ProgrammingActor2 : public BaseProgrammingActor {
public:
    static ProgrammingActor2* create();

    void initWithNode(engine::Node* node) override;
    float getDuration() override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
};
