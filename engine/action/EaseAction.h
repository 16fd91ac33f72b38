#pragma once

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs an interval action along an easing curve: the inner action sees curve(t) instead of t.
// "In" curves start slowly, "out" curves end slowly, "in-out" do both. Back curves overshoot by
// 1.70158 (in-out: 1.70158 x 1.525); elastic curves take a period (default 0.3); rate curves take
// an exponent.
class EaseAction : public CompositeAction {
public:
    enum class Curve {
        SINE_IN, SINE_OUT, SINE_IN_OUT,
        BACK_IN, BACK_OUT, BACK_IN_OUT,
        ELASTIC_IN, ELASTIC_OUT, ELASTIC_IN_OUT,
        BOUNCE_IN, BOUNCE_OUT, BOUNCE_IN_OUT,
        RATE_IN, RATE_OUT, RATE_IN_OUT,
    };

    static EaseAction* create(Curve curve, ActionInterval* action, float parameter = 0.3f);
    static EaseAction* sineIn(ActionInterval* action) { return create(Curve::SINE_IN, action); }
    static EaseAction* sineOut(ActionInterval* action) { return create(Curve::SINE_OUT, action); }
    static EaseAction* sineInOut(ActionInterval* action) { return create(Curve::SINE_IN_OUT, action); }
    static EaseAction* backIn(ActionInterval* action) { return create(Curve::BACK_IN, action); }
    static EaseAction* backOut(ActionInterval* action) { return create(Curve::BACK_OUT, action); }
    static EaseAction* backInOut(ActionInterval* action) { return create(Curve::BACK_IN_OUT, action); }
    static EaseAction* elasticIn(ActionInterval* action, float period = 0.3f) {
        return create(Curve::ELASTIC_IN, action, period);
    }
    static EaseAction* elasticOut(ActionInterval* action, float period = 0.3f) {
        return create(Curve::ELASTIC_OUT, action, period);
    }
    static EaseAction* elasticInOut(ActionInterval* action, float period = 0.3f) {
        return create(Curve::ELASTIC_IN_OUT, action, period);
    }
    static EaseAction* bounceIn(ActionInterval* action) { return create(Curve::BOUNCE_IN, action); }
    static EaseAction* bounceOut(ActionInterval* action) { return create(Curve::BOUNCE_OUT, action); }
    static EaseAction* bounceInOut(ActionInterval* action) { return create(Curve::BOUNCE_IN_OUT, action); }
    static EaseAction* rateIn(ActionInterval* action, float rate) { return create(Curve::RATE_IN, action, rate); }
    static EaseAction* rateOut(ActionInterval* action, float rate) { return create(Curve::RATE_OUT, action, rate); }
    static EaseAction* rateInOut(ActionInterval* action, float rate) {
        return create(Curve::RATE_IN_OUT, action, rate);
    }

    // The curve itself; every curve maps 0 to 0 and 1 to 1.
    static float apply(Curve curve, float t, float parameter);

    bool init(Curve curve, ActionInterval* action, float parameter);
    EaseAction* clone() const override;
    // The opposite curve over the reversed action.
    EaseAction* reverse() const override;

    Curve getCurve() const { return curve_; }
    ActionInterval* getInnerAction() const { return static_cast<ActionInterval*>(part(0)); }

private:
    friend class ActionProgram;
    Curve curve_ = Curve::SINE_OUT;
    float parameter_ = 0.3f;
};

}  // namespace engine
