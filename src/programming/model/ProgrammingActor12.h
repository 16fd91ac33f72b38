#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 12, set variable: the variable whose id is the tag of "FileNode_2" takes the
// first slot's value.
class ProgrammingActor12 : public BaseProgrammingActor {
public:
    static ProgrammingActor12* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
    void changeText() override;
};
