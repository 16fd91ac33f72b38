#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Changes a node's opacity from its current value to the given one (fractions are cut off).
class FadeTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        uint8_t to = 255;
        uint8_t from = 255;
        void begin(const Node& target) { from = target.getOpacity(); }
        void apply(Node& target, float t) const {
            float value = t >= 1.0f ? to : from + (static_cast<float>(to) - static_cast<float>(from)) * t;
            target.setOpacity(static_cast<uint8_t>(value));
        }
    };

    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
