#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 13, change variable: the variable whose id is the tag of "FileNode_2" becomes
// the operation of the tag of "FileNode_3" on its value and the first slot's value.
class ProgrammingActor13 : public BaseProgrammingActor {
public:
    static ProgrammingActor13* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
    void changeText() override;
};
