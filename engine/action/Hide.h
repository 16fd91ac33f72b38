#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Hides a node at once.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
