#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 15, play sound: plays sound "sound_<id>.wav" (the id in the colour index) and
// hands on at once.
class ProgrammingActor15 : public BaseProgrammingActor {
public:
    static ProgrammingActor15* create();

    void initWithNode(engine::Node* node) override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
    void changeText() override;
};
