#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 4, number: the number in "FileNode_1".
class ProgrammingActor4 : public BaseProgrammingActor {
public:
    static ProgrammingActor4* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void copyActorData(ElementUnit* other) override;
};
