#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Color3B.h"
#include "engine/scene/Node.h"

namespace engine {

// Changes a node's colour from its current one to the given one, channel by channel.
class TintTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Color3B to;
        Color3B from;
        void begin(const Node& target) { from = target.getColor(); }
        void apply(Node& target, float t) const {
            if (t >= 1.0f) {
                target.setColor(to);
                return;
            }
            target.setColor(Color3B(mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t)));
        }
        static uint8_t mix(uint8_t a, uint8_t b, float t) {
            return static_cast<uint8_t>(a + (static_cast<float>(b) - static_cast<float>(a)) * t);
        }
    };

    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
