#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Size.h"

namespace engine {

// Changes a node's content size by (dw, dh) over its duration, linearly. Size changes made
// meanwhile by others add up with this one. A size never goes below zero: what would, stays at
// zero on that axis.
class ResizeBy : public ActionInterval {
public:
    static ResizeBy* create(float duration, const Size& delta);
    bool init(float duration, const Size& delta);
    ResizeBy* clone() const override;
    ResizeBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Size delta_;
    Size start_;
    Size previous_;
};

}  // namespace engine
