/*
 * Checks a keyed animation curve at its keys, between them, beyond both ends, for NaN and with no
 * keys at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/AnimationCurve.h"

using engine::AnimationCurve;

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds)
{
    const AnimationCurve linear = AnimationCurve::Linear01();
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // overshoot: a key above 1 in the middle
    const AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t;
        float expected;
    };
    // With zero slopes, the point halfway between two keys is their average: bump at 0.75 lies
    // between 1.5 and 1, giving 1.25. NaN gives the first key's value.
    const Case cases[] = {
        {&linear, 0.25f, 0.25f}, {&linear, -3, 0}, {&linear, 7, 1},
        {&ease, 0.5f, 0.5f},     {&ease, 0.25f, 0.15625f},  // 3t^2 - 2t^3
        {&bump, 0.5f, 1.5f},     {&bump, 0.75f, 1.25f},     {&bump, 2, 1},
        {&linear, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}
