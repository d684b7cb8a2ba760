// The self-destroying value tweeners, float and vector alike.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tools/TweenValueHelper.h"
#include "core/tools/Tweener_Vector3.h"
#include "core/tools/tweener_Float.h"
#include "engine/app/Application.h"
#include "engine/math/Vector3.h"
#include "engine/store/MemoryStore.h"

namespace {

// Each kind tweens along a line, value = Make(s), so one scalar describes a reported value.
struct FloatKind {
    using Tweener = tweener_Float;
    using Value = float;
    static Value Make(float s) { return s; }
    static float Along(Value v) { return v; }
};

struct VectorKind {
    using Tweener = Tweener_Vector3;
    using Value = engine::Vector3;
    static Value Make(float s) { return {s, -2.0f * s, 0.5f * s}; }
    // Checks the other two axes against x before reducing the vector to x: for s = 4 the value
    // must be (4, -8, 2). A tween that treated the axes differently would fail here while x still
    // looked right.
    static float Along(Value v)
    {
        EXPECT_NEAR(v.y, -2.0f * v.x, 1e-4f);
        EXPECT_NEAR(v.z, 0.5f * v.x, 1e-4f);
        return v.x;
    }
};

// A scene with one animated object and the log of what the tween reported.
template <class Kind>
struct Rig {
    using Value = typename Kind::Value;
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::GameObject* animated = nullptr;
    typename Kind::Tweener* tweener = nullptr;
    std::vector<float> values;
    std::vector<int> valueFrames;
    std::vector<std::size_t> completedAfter;  // how many values had come at each completion

    explicit Rig(float fixedStep = 0.02f)
    {
        app.time().SetFixedDeltaTime(fixedStep);
        app.AddScene({"tween", [this](engine::Scene& s) { animated = &s.CreateObject("Cow"); }});
        app.LoadScene(0);
    }

    // The callbacks capture this rig by address, so it must stay where it is until the tween has
    // ended.
    void Start(float time, bool usePhysix, engine::AnimationCurve curve)
    {
        // Stored before Tween is called because the completion callback reads the tweener through
        // this member.
        tweener = &Kind::Tweener::Create(*animated);
        tweener->Tween(TweenValueHelper<Value>(
            Kind::Make(0.0f), Kind::Make(10.0f), time, usePhysix, std::move(curve),
            [this](Value v) {
                values.push_back(Kind::Along(v));
                valueFrames.push_back(app.time().frameCount());
            },
            [this] {
                // The tweener is still readable here: it is marked finished before the callback
                // runs and goes away afterwards.
                EXPECT_TRUE(tweener->Values().hasFinished);
                EXPECT_FALSE(tweener->isTweenAllowed);
                completedAfter.push_back(values.size());
            }));
    }

    bool TweenerAlive() const { return animated->transform().Find("Tweener") != nullptr; }
};

template <class Kind>
class TweenerTest : public testing::Test {};

using Kinds = testing::Types<FloatKind, VectorKind>;
TYPED_TEST_SUITE(TweenerTest, Kinds);

// One timing setup: the tween's duration, the physics step and the frame length in seconds, and
// the frame numbers on which values should arrive.
struct TimingCase {
    const char* name;
    bool usePhysix;
    float time;
    float fixedStep;
    double frame;
    std::vector<int> valueFrames;
};

}  // namespace

// From 0 to 10 on a straight curve in steps of 0.4 of the duration: 4, 8, then 10 (the last step
// is clamped to the duration), and completion right after the third value.
TYPED_TEST(TweenerTest, ReportsEachAdvanceAndCompletesAfterTheLastValue)
{
    // 0.2 / 0.5 and 0.25 / 0.625 are both 0.4, so one set of expected values fits the three rows.
    // In the last row a frame is half a physics step, so a step falls on every second frame: 2, 4,
    // 6.
    const TimingCase cases[] = {
        {"EachFrame", false, 0.5f, 0.02f, 0.2, {1, 2, 3}},
        {"EachPhysicsStep", true, 0.625f, 0.25f, 0.25, {1, 2, 3}},
        {"PhysicsStepsNotFrames", true, 0.625f, 0.25f, 0.125, {2, 4, 6}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig<TypeParam> rig(c.fixedStep);
        rig.Start(c.time, c.usePhysix, engine::AnimationCurve::Linear01());
        EXPECT_TRUE(rig.values.empty()) << "the first advance waits for the next frame";
        // Eight frames outlast the slowest row, which ends on frame 6, so a repeated value or a
        // second completion would show.
        for (int frame = 0; frame < 8; ++frame) rig.app.Frame(c.frame);

        ASSERT_EQ(rig.values.size(), 3u);
        EXPECT_NEAR(rig.values[0], 4.0f, 1e-4f);
        EXPECT_NEAR(rig.values[1], 8.0f, 1e-4f);
        // Compared exactly: with the time clamped to the duration, the end value must be hit
        // without rounding error.
        EXPECT_EQ(rig.values[2], 10.0f);
        EXPECT_EQ(rig.valueFrames, c.valueFrames);
        EXPECT_EQ(rig.completedAfter, std::vector<std::size_t>{3});
        EXPECT_FALSE(rig.TweenerAlive());
        EXPECT_NE(rig.app.activeScene().Find("Cow"), nullptr);
    }
}

TYPED_TEST(TweenerTest, ProgressIsKeptInTheRecord)
{
    Rig<TypeParam> rig;
    rig.Start(0.5f, false, engine::AnimationCurve::Linear01());
    rig.app.Frame(0.2);
    // Read while the tween is still under way; two frames later the tweener would have destroyed
    // itself and the pointer would dangle.
    const auto values = rig.tweener->Values();
    EXPECT_FLOAT_EQ(values.currentTime, 0.2f);
    EXPECT_FLOAT_EQ(values.t, 0.4f);
    EXPECT_FALSE(values.hasFinished);
    EXPECT_TRUE(rig.tweener->isTweenAllowed);
}

TYPED_TEST(TweenerTest, AnOvershootingCurveIsClampedToTheSegment)
{
    Rig<TypeParam> rig;
    // Dips below 0 early, peaks at 2 half way, ends at 1.
    const engine::AnimationCurve overshooting({{0.0f, -1.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // One second in frames of 0.125 s gives eight reports, at t = 0.125 to 1. Index 3 is t = 0.5,
    // exactly on the peak, where an unclamped 2 would report 20.
    rig.Start(1.0f, false, overshooting);
    for (int frame = 0; frame < 8; ++frame) rig.app.Frame(0.125);

    ASSERT_EQ(rig.values.size(), 8u);
    for (float v : rig.values) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 10.0f);
    }
    EXPECT_EQ(rig.values.front(), 0.0f);  // the dip, clamped
    EXPECT_EQ(rig.values[3], 10.0f);      // the peak, clamped
    EXPECT_EQ(rig.values.back(), 10.0f);
    EXPECT_EQ(rig.completedAfter, std::vector<std::size_t>{8});
}

// Cancelling stops the reports at once and never completes; the animated object stays.
TYPED_TEST(TweenerTest, CancellStopsWithoutCompleting)
{
    // Covers a cancel before the first advance and one after a value has been reported; the number
    // of values must stay at the frames already run.
    for (int framesBeforeCancel : {0, 1}) {
        SCOPED_TRACE(framesBeforeCancel);
        Rig<TypeParam> rig;
        rig.Start(0.5f, false, engine::AnimationCurve::Linear01());
        for (int frame = 0; frame < framesBeforeCancel; ++frame) rig.app.Frame(0.2);
        rig.tweener->Cancell();
        for (int frame = 0; frame < 4; ++frame) rig.app.Frame(0.2);

        EXPECT_EQ(rig.values.size(), static_cast<std::size_t>(framesBeforeCancel));
        EXPECT_TRUE(rig.completedAfter.empty());
        EXPECT_FALSE(rig.TweenerAlive());
        EXPECT_NE(rig.app.activeScene().Find("Cow"), nullptr);
    }
}

TYPED_TEST(TweenerTest, DestroyingTheAnimatedObjectEndsTheTween)
{
    Rig<TypeParam> rig;
    rig.Start(0.5f, false, engine::AnimationCurve::Linear01());
    rig.app.Frame(0.2);
    rig.app.activeScene().Destroy(*rig.animated);  // takes effect at the end of the next frame
    for (int frame = 0; frame < 4; ++frame) rig.app.Frame(0.2);

    // One value from the frame before Destroy and one from the frame that carries it out, since
    // the object lives until that frame ends.
    EXPECT_EQ(rig.values.size(), 2u);
    EXPECT_TRUE(rig.completedAfter.empty());
    // Zero objects means nothing of the tween is left either. The rig's pointers are stale by now,
    // so the scene is asked instead of TweenerAlive.
    EXPECT_EQ(rig.app.activeScene().objectCount(), 0u);
}
