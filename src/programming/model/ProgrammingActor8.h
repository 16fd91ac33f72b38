#pragma once

#include "programming/model/BaseProgrammingActor.h"

// The actor of kind 8, if-else: the mouth under the first bar (picture "ui_pro_element_bg_006.png")
// when the condition holds, the one under "ui_pro_element_bg_008_02.png" otherwise; an empty
// branch hands on at once.
class ProgrammingActor8 : public BaseProgrammingActor {
public:
    static ProgrammingActor8* create();

    void initWithNode(engine::Node* node) override;
    float getDuration() override { return 0.0f; }
    int getNumber() override;
    void runProActor() override;
    void stopProActor() override {}
};
