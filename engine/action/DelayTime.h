#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Waits for its duration and does nothing else.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
