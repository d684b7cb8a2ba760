/*
 * Turns an ease and a progress value into a blend factor without keeping any state. Evaluate
 * settles NaN and everything at or beyond the two ends itself, so Inner sees just t strictly
 * between 0 and 1. Inner then picks a closed formula, with the power and bounce families sharing
 * small helpers. The in-out forms run a shrunken in-curve up to t = 0.5 and an out-curve after it.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kBack = 1.70158f;              // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * Mathf::PI / 3.0f;
constexpr float kElasticInOut = 2.0f * Mathf::PI / 4.5f;

// Multiplies repeatedly, so n must be at least 1: Pow(t, 3) starts from t and multiplies twice.
float Pow(float t, int n)
{
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Pow(t, n); }
float OutPower(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPower(float t, int n)
{
    // The factor 2^(n-1) makes the halves meet at 0.5. For n = 2, the left side approaches 2 *
    // 0.25 = 0.5 and the right side gives 1 - 1 * 0.5 = 0.5.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(2.0f - 2.0f * t, n) * 0.5f;
}

// Four parabolas of equal steepness, each shifted to its own low point and raised so that it joins
// its neighbour at 1. At t = 1 / d the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Inner(Ease ease, float t)
{
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InSine: return 1.0f - Mathf::Cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine: return Mathf::Sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine: return 0.5f - 0.5f * Mathf::Cos(t * Mathf::PI);
    // Near t = 0 this approaches 2^-10, about 0.001, and not 0; the exact zero comes from
    // Evaluate.
    case Ease::InExpo: return PortableMath::Exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - PortableMath::Exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * PortableMath::Exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * PortableMath::Exp2(10.0f - 20.0f * t);
    // The root stays real because t is below 1 here.
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (1.0f + std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)));
    // Negative until t passes kBack / (kBack + 1), about 0.63; at t = 0.5 it is about -0.088.
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
        // Runs from -1 to 0 over the second half. At v = -1 the result is 0.5 * (-1 + 2) = 0.5,
        // where the first half ends.
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
    }
    // The power of two grows toward t = 1 and scales the sine, so the swings widen as the end
    // nears.
    case Ease::InElastic: return -PortableMath::Exp2(10.0f * t - 10.0f) * Mathf::Sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic: return PortableMath::Exp2(-10.0f * t) * Mathf::Sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f ? -0.5f * PortableMath::Exp2(20.0f * t - 10.0f) * Mathf::Sin((20.0f * t - 11.125f) * kElasticInOut)
                        : 0.5f * PortableMath::Exp2(10.0f - 20.0f * t) * Mathf::Sin((20.0f * t - 11.125f) * kElasticInOut) + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        // At t = 0.25 this takes OutBounce(0.5) = 0.765625 and returns 0.5 * (1 - 0.765625), about
        // 0.117.
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached for a value outside the enumerators, which is then treated as linear.
    return t;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t)
{
    // The ends are pinned so that a finished tween lands exactly on its target.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    return Inner(ease, t);
}

}  // namespace engine
