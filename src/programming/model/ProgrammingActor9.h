#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 9, compare: 1 or 0, by the operator tag of "FileNode_list", of the two slots.
class ProgrammingActor9 : public BaseProgrammingActor {
public:
    static ProgrammingActor9* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void copyActorData(ElementUnit* other) override;
};
