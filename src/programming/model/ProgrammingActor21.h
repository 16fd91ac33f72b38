#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 21, when voice command: the phrase is the title of "FileNode_1" (its id the
// tag); the run step listens in windows of getDuration() seconds.
class ProgrammingActor21 : public BaseProgrammingActor {
public:
    static ProgrammingActor21* create();

    void initWithNode(engine::Node* node) override;
    float getDuration() override { return 3.0f; }
    int getNumber() override;
    void runProActor() override;
    // Empties and hides the speech bubble.
    void stopProActor() override;
    void copyActorData(ElementUnit* other) override;
};
