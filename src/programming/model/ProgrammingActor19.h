#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 19, sound level: the microphone level the phone reports, as a number.
class ProgrammingActor19 : public BaseProgrammingActor {
public:
    static ProgrammingActor19* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
};
