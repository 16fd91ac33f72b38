#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 10, arithmetic: the operation of the tag of "FileNode_list" on the two slots.
class ProgrammingActor10 : public BaseProgrammingActor {
public:
    static ProgrammingActor10* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void copyActorData(ElementUnit* other) override;
};
