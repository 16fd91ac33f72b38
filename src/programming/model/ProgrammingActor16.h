#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 16, when louder than: the threshold is the number in "FileNode_1"; the run step
// polls the microphone level.
class ProgrammingActor16 : public BaseProgrammingActor {
public:
    static ProgrammingActor16* create();

    void initWithNode(engine::Node* node) override;
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
};
