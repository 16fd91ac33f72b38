#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/math/Vec2.h"

namespace engine {

// Puts a node at a position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

}  // namespace engine
