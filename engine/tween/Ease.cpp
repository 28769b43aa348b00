/*
 * Turns a tween's linear progress into eased progress and gives each curve a printable name.
 * EaseValue clamps its input once and then picks a closed formula, so the helpers can count on t
 * in [0, 1]. The power curves build their out and in-out forms by mirroring and halving the in
 * form; Bounce goes the other way and derives from its out form. No state is kept, so calls may
 * come in any order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each half curve, so it needs a larger constant, about 2.595, to
// still pass its ends by about 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas with the same steepness, each touching 1 where it meets the next: at t = 0.364,
// 0.727 and 0.909. The second is centred on 1.5 / 2.75 and dips to 0.75; at its edges the offset
// is 0.5 / 2.75, which adds 0.25 and gives 1 again. Changing one constant alone makes the curve
// jump at a join.
float OutBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan)
        return kScale * t * t;
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

float Power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i)
        result *= t;
    return result;
}
float InPower(float t, int exponent) {
    return Power(t, exponent);
}
// The in curve turned around: with exponent 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int exponent) {
    return 1.0f - Power(1.0f - t, exponent);
}
// In-out curves run the in curve over the first half and its mirror over the second.
float InOutPower(float t, int exponent) {
    // With exponent 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. Both branches reach 0.5 at t
    // = 0.5, so the halves join without a step.
    if (t < 0.5f)
        return Power(2.0f * t, exponent) * 0.5f;
    return 1.0f - Power(2.0f - 2.0f * t, exponent) * 0.5f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // Besides fixing the end values, this keeps the square roots of the Circ curves from getting a
    // negative argument.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to
            // exactly 0. OutExpo does the same for its end.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f)
                return 0.0f;
            if (t >= 1.0f)
                return 1.0f;
            // At t = 0.5 both powers are 2^0 = 1, so either branch gives 0.5.
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            if (t < 0.5f)
                return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            return 0.5f * (std::sqrt(1.0f - Power(2.0f - 2.0f * t, 2)) + 1.0f);
        case Ease::InBack:
            // The square term wins early, pulling the value down to about -0.1 near t = 0.42; at t
            // = 1 the terms leave exactly kBack + 1 - kBack = 1.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, so the overshoot falls near the end of the curve instead of its
            // start.
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::InElastic: {
            if (t <= 0.0f)
                return 0.0f;
            if (t >= 1.0f)
                return 1.0f;
            constexpr float kPeriod = 2.0f * kPi / 3.0f;
            // The wave repeats every 0.3 of t, and its phase puts the sine at -1 when t = 1, which
            // makes the value 1 there. At t = 0 a remainder of about -0.0005 would be left, hence
            // the early return.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kPeriod);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f)
                return 0.0f;
            if (t >= 1.0f)
                return 1.0f;
            constexpr float kPeriod = 2.0f * kPi / 3.0f;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kPeriod) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f)
                return 0.0f;
            if (t >= 1.0f)
                return 1.0f;
            constexpr float kPeriod = 2.0f * kPi / 4.5f;
            // At t = 0.5 the angle is -1.125 * 80 = -90 degrees, so wave is -1 and both branches
            // below give 0.5.
            const float wave = std::sin((20.0f * t - 11.125f) * kPeriod);
            if (t < 0.5f)
                return -0.5f * std::exp2(20.0f * t - 10.0f) * wave;
            return 0.5f * std::exp2(10.0f - 20.0f * t) * wave + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height, the first one
            // mirrored.
            if (t < 0.5f)
                return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only when ease holds a number that names no curve; progress then stays linear.
    return t;
}

// The names are string literals, so callers may keep the pointer and must not free it. A new curve
// needs a case here as well as in EaseValue.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace engine
