#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 1, set motor speed: every listed module of the block's colour gets the speed.
// The speed is the first value slot's value, else the number in "vacancy_input"; it goes out as a
// code: v + 100 for v above 0, else -v.
class ProgrammingActor1 : public BaseProgrammingActor {
public:
    static ProgrammingActor1* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override;
    void copyActorData(ElementUnit* other) override;

    // The speed code of a speed value, held to the 10 bits the speed message carries.
    static int speedCode(int speed);

private:
    static constexpr long long kMaxSpeedCode = 1023;
};
