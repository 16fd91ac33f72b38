#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 3, repeat: runs the chain in its mouth as often as the count says (below 1:
// without end), then hands on.
class ProgrammingActor3 : public BaseProgrammingActor {
public:
    static ProgrammingActor3* create();

    void initWithNode(engine::Node* node) override;
    float getDuration() override { return 0.0f; }
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
    void copyActorData(ElementUnit* other) override;
};
