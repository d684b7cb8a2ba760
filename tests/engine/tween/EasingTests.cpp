/*
 * Checks the easing functions in three ways that complete each other. Every ease is held to exact
 * ends and to clamping, chosen points pin down the shape of each formula, and a mirror rule ties
 * the three variants of a family together. The loops turn plain numbers into Ease values, so they
 * rely on the enum running without gaps from 0 to kCount - 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOneExactly)
{
    for (int i = 0; i < Easing::kCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << "ease " << i;
        // progress outside 0..1 is clamped, NaN counts as not started
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << "ease " << i;
        EXPECT_EQ(Easing::Evaluate(ease, 3.0f), 1.0f) << "ease " << i;
        EXPECT_EQ(Easing::Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << "ease " << i;
        // no jump just inside the ends (a formula off by a constant would show here)
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-6f), 0.0f, 0.01f) << "ease " << i;
        // The margin leaves room for steep but correct curves: InCirc is still about 0.0014 below
        // 1 here.
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f) << "ease " << i;
    }
}

TEST(EasingTest, KnownValuesInBetween)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For the power families and bounce, in-out at 0.25 is half of in at 0.5, as with InOutCubic:
    // 0.125 / 2 = 0.0625. The OutBounce points 0.2, 0.5 and 0.9 fall on three different arcs, each
    // with its own offset in the formula.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InOutCirc, 0.25f, 0.0669873f},
        // back and elastic leave 0..1 on purpose
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::OutBounce, 0.9f, 0.988125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EasingTest, InAndOutMirrorEachOther)
{
    // out(t) == 1 - in(1 - t) for each family; in-out is symmetric about (0.5, 0.5)
    for (int family = static_cast<int>(Ease::InQuad); family < Easing::kCount; family += 3) {
        // Relies on the enum listing each family as in, out, in-out in a row, starting at InQuad.
        // An ease inserted out of this pattern would pair up the wrong functions.
        const auto in = static_cast<Ease>(family);
        const auto out = static_cast<Ease>(family + 1);
        const auto inOut = static_cast<Ease>(family + 2);
        // Takes ten points from about 0.05 to 0.95, on both sides of the middle, where in-out
        // changes from one half to the other.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-5f)
                << "family " << family << " at " << t;
            EXPECT_NEAR(Easing::Evaluate(inOut, t), 1.0f - Easing::Evaluate(inOut, 1.0f - t), 1e-5f)
                << "family " << family << " at " << t;
        }
    }
}
