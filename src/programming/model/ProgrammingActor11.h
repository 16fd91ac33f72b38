#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 11, variable: the value of the variable whose id is the tag of "FileNode_1".
class ProgrammingActor11 : public BaseProgrammingActor {
public:
    static ProgrammingActor11* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void copyActorData(ElementUnit* other) override;
    void changeText() override;
};
