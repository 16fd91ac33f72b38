/*
 * Turns linear progress into eased progress and builds the actions that carry a curve. apply
 * settles the two ends first, then picks a formula by curve, with helpers for shapes that several
 * curves share. An ease holds its inner action as its one part and takes over its duration; clone
 * and reverse wrap a copied or reversed inner action in a new ease.
 */
#include "engine/action/EaseAction.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kOvershoot = 1.70158f;

// Four pieces of equally steep parabolas, meeting at height 1; the constant added to each is its
// lowest point. For t = 0.5 the second piece applies: t becomes about -0.04545, its square times
// 7.5625 is 0.015625, and the result is 0.765625.
float bounceOutCurve(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticOutCurve(float t, float period) {
    // Shifting by a quarter period makes the sine -1 at t = 0, which cancels the 1 added, so the
    // curve starts at 0.
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float elasticInCurve(float t, float period) {
    float s = period / 4.0f;
    // Counted from the end, t runs from -1 to 0 and the swing grows towards the finish. The result
    // equals 1 - elasticOutCurve(1 - t, period).
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

}  // namespace

float EaseAction::apply(Curve curve, float t, float parameter) {
    // Progress outside 0 to 1 is clamped, and the ends are returned exactly because some formulas
    // only come close: elastic out with period 0.3 would give about 1.0005 at t = 1.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
        case Curve::SINE_IN: return 1.0f - std::cos(t * kPi / 2.0f);
        case Curve::SINE_OUT: return std::sin(t * kPi / 2.0f);
        case Curve::SINE_IN_OUT: return -0.5f * (std::cos(kPi * t) - 1.0f);
        // Dips below 0 before it rises: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        // The inner action must cope with progress outside 0 to 1.
        case Curve::BACK_IN: return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
        case Curve::BACK_OUT: {
            float u = t - 1.0f;
            return u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
        }
        case Curve::BACK_IN_OUT: {
            float s = kOvershoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return (u * u * ((s + 1.0f) * u - s)) / 2.0f;
            u -= 2.0f;
            return (u * u * ((s + 1.0f) * u + s)) / 2.0f + 1.0f;
        }
        case Curve::ELASTIC_IN: return elasticInCurve(t, parameter > 0.0f ? parameter : 0.3f);
        case Curve::ELASTIC_OUT: return elasticOutCurve(t, parameter > 0.0f ? parameter : 0.3f);
        case Curve::ELASTIC_IN_OUT: {
            // The 0.45 fallback applies only to a period of 0 or less; elasticInOut called without
            // a period passes 0.3.
            float period = parameter > 0.0f ? parameter : 0.3f * 1.5f;
            float s = period / 4.0f;
            float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
            return std::pow(2.0f, -10.0f * u) * std::sin((u - s) * 2.0f * kPi / period) * 0.5f + 1.0f;
        }
        // Bounce in is bounce out flipped in both time and value.
        case Curve::BOUNCE_IN: return 1.0f - bounceOutCurve(1.0f - t);
        case Curve::BOUNCE_OUT: return bounceOutCurve(t);
        case Curve::BOUNCE_IN_OUT:
            // Each half is a whole bounce at half size: t = 0.25 reads the bounce-in curve at 0.5
            // and halves the result.
            if (t < 0.5f) return (1.0f - bounceOutCurve(1.0f - t * 2.0f)) * 0.5f;
            return bounceOutCurve(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        case Curve::RATE_IN: return std::pow(t, parameter);
        // The inverted exponent undoes RATE_IN: with a rate of 2, 0.5 becomes 0.25 there, and 0.25
        // becomes 0.5 here.
        case Curve::RATE_OUT: return std::pow(t, 1.0f / parameter);
        case Curve::RATE_IN_OUT: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(u, parameter);
            return 1.0f - 0.5f * std::pow(2.0f - u, parameter);
        }
    }
    return t;
}

EaseAction* EaseAction::create(Curve curve, ActionInterval* action, float parameter) {
    return createObject<EaseAction>(curve, action, parameter);
}

bool EaseAction::init(Curve curve, ActionInterval* action, float parameter) {
    if (!action) return false;
    // RATE_OUT divides by the rate, and an exponent of 0 would put RATE_IN at 1 as soon as t
    // leaves 0.
    if ((curve == Curve::RATE_IN || curve == Curve::RATE_OUT || curve == Curve::RATE_IN_OUT) && parameter <= 0.0f) {
        return false;
    }
    curve_ = curve;
    parameter_ = parameter;
    addPart(action);
    return initWithDuration(action->getDuration());
}

EaseAction* EaseAction::clone() const { return create(curve_, getInnerAction()->clone(), parameter_); }

EaseAction* EaseAction::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    if (!r) return nullptr;
    Curve opposite = curve_;
    switch (curve_) {
        case Curve::SINE_IN: opposite = Curve::SINE_OUT; break;
        case Curve::SINE_OUT: opposite = Curve::SINE_IN; break;
        case Curve::BACK_IN: opposite = Curve::BACK_OUT; break;
        case Curve::BACK_OUT: opposite = Curve::BACK_IN; break;
        case Curve::ELASTIC_IN: opposite = Curve::ELASTIC_OUT; break;
        case Curve::ELASTIC_OUT: opposite = Curve::ELASTIC_IN; break;
        case Curve::BOUNCE_IN: opposite = Curve::BOUNCE_OUT; break;
        case Curve::BOUNCE_OUT: opposite = Curve::BOUNCE_IN; break;
        case Curve::RATE_IN: opposite = Curve::RATE_OUT; break;
        case Curve::RATE_OUT: opposite = Curve::RATE_IN; break;
        // The in-out curves are symmetric about their middle, so they are their own opposites.
        default: break;
    }
    return create(opposite, r, parameter_);
}

}  // namespace engine
