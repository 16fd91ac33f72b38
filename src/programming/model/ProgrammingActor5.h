#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 5, when tilted: the direction 0..3 is the tag of "FileNode_2"; the run step
// watches the accelerometer.
class ProgrammingActor5 : public BaseProgrammingActor {
public:
    static ProgrammingActor5* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
    void changeText() override;
};
