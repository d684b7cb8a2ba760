// The scene's tween facility: timing, easing, moves, cancelling and lifetime.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/math/MathTestSupport.h"

using namespace engine;
using mathtest::VecNear;

namespace {

// Runs a function in its next Update (tweens started from gameplay code).
class Probe : public Component {
public:
    void Update() override
    {
        // The function is taken out before it is called, so it runs once and may itself set a new
        // one. Update goes on afterwards, so a function that destroys this object relies on the
        // object staying usable until Update returns.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
        transform().Translate(velocity);
    }
    std::function<void()> onUpdate;
    Vector3 velocity;  // per frame
};

// Runs a real application with one empty scene, so tweens advance through ordinary frames. The
// callbacks from Record and Complete write into the shared fields, which tests with several cases
// have to clear in between.
struct TweensTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    Scene* scene = nullptr;
    std::vector<float> values;
    int completions = 0;
    std::size_t valuesAtCompletion = 0;

    void SetUp() override
    {
        app.AddScene({"test", [](Scene&) {}});
        app.LoadScene(0);
        scene = &app.activeScene();
    }
    Tweens& tweens() { return scene->GetService<Tweens>(); }
    GameObject& Make(const char* name = "object") { return scene->CreateObject(name); }
    // 0.25 is exact in binary, so four frames add up to exactly one second and a tween of that
    // length ends on the fourth, without rounding.
    void Frames(int count, double dt = 0.25)
    {
        for (int i = 0; i < count; ++i) app.Frame(dt);
    }
    std::function<void(float)> Record()
    {
        return [this](float v) { values.push_back(v); };
    }
    std::function<void()> Complete()
    {
        // Noting how many values had arrived by then lets a test prove that the completion came
        // after the last update.
        return [this] {
            ++completions;
            valuesAtCompletion = values.size();
        };
    }
};

using Floats = std::vector<float>;

TEST_F(TweensTest, ValueTweenReportsEachFrameThenTheExactEndOnceThenCompletes)
{
    GameObject& owner = Make();
    // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in floats: the end must be reported as given
    const TweenId id = tweens().Value(owner, 0.7f, 0.1f, 1.0f, Record()).SetOnComplete(Complete());
    EXPECT_TRUE(tweens().IsTweening(id));
    EXPECT_TRUE(values.empty());  // nothing before the first frame

    Frames(4);
    ASSERT_EQ(values.size(), 4u);
    // A quarter of the way from 0.7 to 0.1 is 0.7 - 0.6 * 0.25 = 0.55. These steps allow for
    // rounding, whereas the last value is compared exactly.
    EXPECT_NEAR(values[0], 0.55f, 1e-6f);
    EXPECT_NEAR(values[1], 0.4f, 1e-6f);
    EXPECT_NEAR(values[2], 0.25f, 1e-6f);
    EXPECT_EQ(values[3], 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(valuesAtCompletion, 4u);  // after the last value, in the same frame
    EXPECT_FALSE(tweens().IsTweening(id));
    EXPECT_FALSE(tweens().IsTweening(owner));
    EXPECT_EQ(tweens().runningCount(), 0u);

    // Further frames must neither repeat the end value nor complete the tween again.
    Frames(3);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, TweenStartedDuringAFrameFirstAdvancesInTheNextOne)
{
    GameObject& owner = Make();
    // The tween is created in the middle of the first frame, which must not advance it, or the
    // list would already hold a value. The second frame gives 10 * 0.25 = 2.5.
    owner.AddComponent<Probe>().onUpdate = [&] { tweens().Value(owner, 0.0f, 10.0f, 1.0f, Record()); };
    Frames(1);
    EXPECT_TRUE(values.empty());
    Frames(1);
    EXPECT_EQ(values, (Floats{2.5f}));
}

TEST_F(TweensTest, ZeroLengthTweenEndsAtItsFirstAdvance)
{
    GameObject& owner = Make();
    // Dividing the elapsed time by a length of zero gives no usable progress, and looping could go
    // on without end. The tween is expected to report its end value and complete once, despite the
    // loop setting.
    tweens().Value(owner, 3.0f, 7.0f, 0.0f, Record()).SetOnComplete(Complete()).SetLoops(TweenLoop::Restart);
    Frames(2);
    EXPECT_EQ(values, (Floats{7.0f}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, EaseTypesAndCurvesShapeTheValue)
{
    GameObject& owner = Make();
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);              // 3t^2 - 2t^3
    const AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});  // overshoots
    struct Case {
        const char* name;
        std::function<void(Tween&)> configure;
        Floats expected;  // 10 -> 20 over 1 s, frames of 0.25 s
    };
    // Each value is 10 + 10 * eased progress. For out-quad at 0.25 that is 1 - 0.75 * 0.75 =
    // 0.4375, so 14.375. The bump curve reaches 1.5 at half time, so 25 lies beyond the end value
    // on purpose.
    const Case cases[] = {
        {"default is linear", [](Tween&) {}, {12.5f, 15, 17.5f, 20}},
        {"out-quad", [](Tween& t) { t.SetEase(Ease::OutQuad); }, {14.375f, 17.5f, 19.375f, 20}},
        {"in-cubic", [](Tween& t) { t.SetEase(Ease::InCubic); }, {10.15625f, 11.25f, 14.21875f, 20}},
        {"smooth curve", [&](Tween& t) { t.SetEase(smooth); }, {11.5625f, 15, 18.4375f, 20}},
        {"curves are not clamped", [&](Tween& t) { t.SetEase(bump); }, {17.5f, 25, 22.5f, 20}},
        {"an ease after a curve wins", [&](Tween& t) { t.SetEase(bump).SetEase(Ease::Linear); }, {12.5f, 15, 17.5f, 20}},
    };
    for (const Case& c : cases) {
        values.clear();
        Tween tween = tweens().Value(owner, 10.0f, 20.0f, 1.0f, Record());
        // The tween is configured after its creation but before any frame, so the very first value
        // already has the chosen shape.
        c.configure(tween);
        // One frame more than the tween needs, so a surplus value would show up in the size check
        // and nothing runs on into the next case.
        Frames(5);
        ASSERT_EQ(values.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-4f) << c.name << " #" << i;
    }
}

TEST_F(TweensTest, VectorValueTweenEasesEveryComponent)
{
    GameObject& owner = Make();
    std::vector<Vector3> seen;
    tweens()
        .Value(owner, Vector3(0, 10, -4), Vector3(8, 2, 4), 1.0f, [&](const Vector3& v) { seen.push_back(v); })
        .SetEase(Ease::OutCubic);
    Frames(4);
    ASSERT_EQ(seen.size(), 4u);
    // All components share one eased progress: 0 + 8 * 0.875 = 7, 10 - 8 * 0.875 = 3 and -4 + 8 *
    // 0.875 = 3.
    EXPECT_TRUE(VecNear(seen[1], Vector3(7, 3, 3)));  // 0.875 of the way at half time
    EXPECT_EQ(seen[3], Vector3(8, 2, 4));
}

TEST_F(TweensTest, DelayHoldsTheStartAndCarriesTheRestOfItsFrame)
{
    GameObject& owner = Make();
    tweens().Value(owner, 0.0f, 10.0f, 1.0f, Record()).SetDelay(0.3f);
    Frames(1);
    EXPECT_TRUE(values.empty());
    // These frames end at 0.5 s and 0.75 s. The delay is not rounded up to whole frames, so the
    // tween is 0.2 s and then 0.45 s along.
    Frames(2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 2.0f, 1e-5f);  // 0.2 s past the delay
    EXPECT_NEAR(values[1], 4.5f, 1e-5f);

    // a delayed move starts from where the object is when the delay ends
    GameObject& mover = Make("mover");
    tweens().Move(mover, Vector3(10, 0, 0), 1.0f).SetDelay(0.5f);
    Frames(1);
    // Moved while the delay is still running. Had the start been taken when the tween was created,
    // the object would jump back to 0 once the delay ended.
    mover.transform().SetPosition(Vector3(4, 0, 0));
    Frames(1);  // the delay ends exactly here: progress 0
    EXPECT_EQ(mover.transform().position(), Vector3(4, 0, 0));
    Frames(1);
    // A quarter of the way from 4 to 10 is 4 + 6 * 0.25 = 5.5.
    EXPECT_TRUE(VecNear(mover.transform().position(), Vector3(5.5f, 0, 0)));
}

TEST_F(TweensTest, MoveTowardAMovingNodeEndsOnItsFinalPosition)
{
    GameObject& animal = Make("animal");
    GameObject& backpack = Make("backpack");
    backpack.transform().SetPosition(Vector3(0, 0, 10));
    backpack.AddComponent<Probe>().velocity = Vector3(1, 0, 0);  // moves before the tweens each frame
    std::vector<Vector3> placed;
    // The two update callbacks differ in their parameter: the float one gets the progress, the
    // vector one the position. Setting the second does not replace the first, as both lists fill
    // up below.
    tweens()
        .Move(animal, backpack.transform(), 1.0f)
        .SetOnUpdate(Record())
        .SetOnUpdate([&](const Vector3& p) { placed.push_back(p); })
        .SetOnComplete(Complete());

    Frames(1);
    // The start stays at the origin while the target is read anew each frame, after the backpack
    // has taken its step.
    EXPECT_TRUE(VecNear(animal.transform().position(), Vector3(0.25f, 0, 2.5f)));  // a quarter toward (1, 0, 10)
    Frames(3);
    EXPECT_EQ(animal.transform().position(), backpack.transform().position());
    EXPECT_EQ(animal.transform().position(), Vector3(4, 0, 10));
    EXPECT_EQ(values, (Floats{0.25f, 0.5f, 0.75f, 1.0f}));  // the progress, after the move placed it
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed.back(), Vector3(4, 0, 10));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, MoveTowardANodeThatIsDestroyedEndsWhereTheNodeWasLastSeen)
{
    GameObject& animal = Make("animal");
    GameObject& node = Make("node");
    node.transform().SetPosition(Vector3(0, 0, 10));
    tweens().Move(animal, node.transform(), 1.0f).SetOnComplete(Complete());
    Frames(1);
    // From here on the tween can no longer follow the node. It has to keep the position it read in
    // the first frame and still run to its normal completion.
    scene->Destroy(node);
    Frames(3);
    EXPECT_EQ(animal.transform().position(), Vector3(0, 0, 10));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, MovesRotationsAndScalesReachTheirEnds)
{
    GameObject& parent = Make("parent");
    parent.transform().SetPosition(Vector3(10, 0, 0));
    GameObject& world = parent.CreateChild("world");
    GameObject& local = parent.CreateChild("local");
    GameObject& turner = Make("turner");
    GameObject& spinner = Make("spinner");
    GameObject& grower = Make("grower");
    const Quaternion flipped = Quaternion::Euler(180, 0, 0);

    // Move aims at a world position and MoveLocal at one relative to the parent. With the parent
    // at x = 10, the first child ends at local x = -10 and the second at world x = 10.
    tweens().Move(world, Vector3(0, 0, 0), 1.0f);
    tweens().MoveLocal(local, Vector3(0, 0, 5), 1.0f);
    tweens().Rotate(turner, flipped, 1.0f);
    // A full turn ends in the orientation it began with, so blending between the two end rotations
    // would show no motion. The half-way check on forward proves that the object really turns.
    tweens().RotateBy(spinner, Vector3(0, 360, 0), 1.0f);
    tweens().Scale(grower, Vector3(2, 3, 1), 1.0f).SetEase(Ease::InQuad);

    Frames(2);  // half way
    EXPECT_TRUE(VecNear(world.transform().position(), Vector3(5, 0, 0)));
    EXPECT_TRUE(VecNear(local.transform().localPosition(), Vector3(0, 0, 2.5f)));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), turner.transform().rotation()), 90.0f, 1e-3f);
    EXPECT_TRUE(VecNear(spinner.transform().forward(), Vector3(0, 0, -1)));  // half a turn
    // In-quad at half time gives 0.25, so x is 1 + 1 * 0.25 = 1.25 and y is 1 + 2 * 0.25 = 1.5.
    EXPECT_TRUE(VecNear(grower.transform().localScale(), Vector3(1.25f, 1.5f, 1)));

    Frames(2);
    // The ends are compared exactly, except for the spinner, whose turn is allowed a small
    // rounding error.
    EXPECT_EQ(world.transform().localPosition(), Vector3(-10, 0, 0));
    EXPECT_EQ(local.transform().position(), Vector3(10, 0, 5));
    EXPECT_EQ(turner.transform().rotation(), flipped);
    EXPECT_TRUE(VecNear(spinner.transform().forward(), Vector3(0, 0, 1), 1e-4f));  // a whole turn, back again
    EXPECT_EQ(grower.transform().localScale(), Vector3(2, 3, 1));
    EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweensTest, LoopsRestartPingPongOrRunForever)
{
    GameObject& owner = Make();
    struct Case {
        const char* name;
        TweenLoop loop;
        // Counts single legs, so there and back is 2. With 0 the tween never completes by itself.
        int cycles;
        Floats expected;  // 0 -> 1 over 0.5 s, six frames of 0.25 s
        int completions;
    };
    // A leg lasts two frames. Where two legs meet, restart reports the start of the new leg, 0,
    // while ping-pong reports the turning point, 1. An even number of ping-pong legs therefore
    // ends at 0, an odd one at 1.
    const Case cases[] = {
        {"restart twice", TweenLoop::Restart, 2, {0.5f, 0, 0.5f, 1}, 1},
        {"ping-pong there and back", TweenLoop::PingPong, 2, {0.5f, 1, 0.5f, 0}, 1},
        {"ping-pong three legs", TweenLoop::PingPong, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}, 1},
        {"ping-pong forever", TweenLoop::PingPong, 0, {0.5f, 1, 0.5f, 0, 0.5f, 1}, 0},
    };
    for (const Case& c : cases) {
        values.clear();
        completions = 0;
        tweens().Value(owner, 0.0f, 1.0f, 0.5f, Record()).SetLoops(c.loop, c.cycles).SetOnComplete(Complete());
        Frames(6);
        EXPECT_EQ(values, c.expected) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        // The endless case would otherwise go on adding values to the check that follows the loop.
        tweens().CancelAll(owner);
    }
    // a frame longer than several cycles keeps the phase
    values.clear();
    tweens().Value(owner, 0.0f, 1.0f, 0.1f, Record()).SetLoops(TweenLoop::PingPong);
    Frames(1, 0.25);  // two and a half legs: on the way back, half way
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.5f, 1e-4f);
}

TEST_F(TweensTest, CancelByIdStopsEveryCallback)
{
    GameObject& owner = Make();
    const TweenId id = tweens().Value(owner, 0.0f, 1.0f, 1.0f, Record()).SetOnComplete(Complete());
    Frames(1);
    // The result tells whether a running tween was stopped, so a second call with the same id
    // returns false.
    EXPECT_TRUE(tweens().Cancel(id));
    EXPECT_FALSE(tweens().IsTweening(id));
    EXPECT_FALSE(tweens().Cancel(id));
    Frames(5);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(completions, 0);

    // on request the completion runs once, at once, with no further update
    values.clear();
    const TweenId asked = tweens().Value(owner, 0.0f, 1.0f, 1.0f, Record()).SetOnComplete(Complete());
    // The completion runs inside this call, before any further frame, and the end value is not
    // reported.
    EXPECT_TRUE(tweens().Cancel(asked, true));
    EXPECT_EQ(completions, 1);
    Frames(5);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, StaleIdsNeverReachALaterTweenInTheSameSlot)
{
    GameObject& owner = Make();
    Tween old = tweens().Value(owner, 0.0f, 1.0f, 1.0f, nullptr);
    // The handle is accepted where an id is expected, and it goes on naming the cancelled tween
    // even after its slot has been taken again.
    tweens().Cancel(old);
    Frames(1);  // the slot is free again
    const TweenId fresh = tweens().Value(owner, 0.0f, 1.0f, 1.0f, Record()).SetOnComplete(Complete());
    EXPECT_NE(fresh, old.id());
    EXPECT_FALSE(tweens().Cancel(old));
    EXPECT_FALSE(tweens().IsTweening(old));
    // Setters on a handle whose tween is gone must do nothing. If they reached the new tween, the
    // delay of 5 s would leave values empty after four frames, or the replaced completion would
    // fail the test.
    old.SetOnComplete([] { FAIL() << "a stale handle changed a later tween"; }).SetDelay(5);
    Frames(4);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens().IsTweening(kNoTween));
}

TEST_F(TweensTest, CancelAllEndsOnlyThatObjectsTweens)
{
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    int aCalls = 0;
    tweens().Value(a, 0.0f, 1.0f, 1.0f, [&](float) { ++aCalls; }).SetOnComplete([&] { ++aCalls; });
    tweens().Move(a, Vector3(5, 0, 0), 1.0f).SetOnComplete([&] { ++aCalls; });
    tweens().Value(b, 0.0f, 1.0f, 1.0f, Record()).SetOnComplete(Complete());
    EXPECT_TRUE(tweens().IsTweening(a));

    // Returns how many tweens it stopped, here the value tween and the move. Without the second
    // argument their completions do not run, so aCalls stays 0.
    EXPECT_EQ(tweens().CancelAll(a), 2);
    EXPECT_FALSE(tweens().IsTweening(a));
    EXPECT_TRUE(tweens().IsTweening(b));
    EXPECT_EQ(tweens().CancelAll(a), 0);
    Frames(4);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(a.transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, DestroyedObjectEndsItsTweensSilentlyAndDeactivatedOneKeepsThem)
{
    GameObject& doomed = Make("doomed");
    int doomedCalls = 0;
    const TweenId id = tweens().Value(doomed, 0.0f, 1.0f, 0.5f, [&](float) { ++doomedCalls; }).SetOnComplete([&] {
        ++doomedCalls;
    });
    // destroyed from gameplay code in the same frame, before the tweens run
    doomed.AddComponent<Probe>().onUpdate = [&] { scene->Destroy(doomed); };

    GameObject& pooled = Make("pooled");
    tweens().Value(pooled, 0.0f, 1.0f, 0.5f, Record()).SetOnComplete(Complete());
    // Being inactive does not pause the tween: its values arrive at the same pace as for an active
    // object.
    pooled.SetActive(false);

    // The tweens last two frames. The third would expose a late callback or a tween that did not
    // end.
    Frames(3);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_FALSE(tweens().IsTweening(id));
    EXPECT_EQ(values, (Floats{0.5f, 1.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweensTest, CompletionThatStartsTheNextCycleScrollsForever)
{
    GameObject& waterfall = Make("waterfall");
    // The lambda refers to the variable that holds it, so cycle has to stay alive for as long as
    // frames run. Each completion starts exactly one new tween, which keeps the running count at
    // 1.
    std::function<void()> cycle = [&] {
        tweens().Value(waterfall, 0.0f, 1.0f, 0.5f, Record()).SetOnComplete([&] { cycle(); });
    };
    cycle();
    Frames(6);
    EXPECT_EQ(values, (Floats{0.5f, 1, 0.5f, 1, 0.5f, 1}));  // each new cycle runs from the next frame
    EXPECT_EQ(tweens().runningCount(), 1u);
}

TEST_F(TweensTest, CallbacksMayCancelAndStartTweensDuringTheAdvance)
{
    GameObject& owner = Make();
    int laterCalls = 0;
    int selfCompletions = 0;
    int started = 0;
    // Both ids are declared before the callbacks that capture them by reference, and they hold
    // their real values by the time the first frame runs the callback.
    TweenId later = kNoTween;
    TweenId self = kNoTween;
    std::vector<TweenId> children;

    // first in the pass: cancels a later tween, itself, and starts enough tweens to grow storage
    self = tweens().Value(owner, 0.0f, 1.0f, 1.0f, [&](float) {
        // The later tween has not had its turn in this pass, so cancelling it here must keep its
        // callback from running even once.
        tweens().Cancel(later);
        tweens().Cancel(self);
        // Starting this many tweens may move the stored ones in memory while this callback is
        // still running, so the advance must not hold on to old addresses across a callback.
        for (int i = 0; i < 300; ++i)
            children.push_back(tweens().Value(owner, 0.0f, 1.0f, 0.25f, [&](float) { ++started; }));
    }).SetOnComplete([&] { ++selfCompletions; });
    later = tweens().Value(owner, 0.0f, 1.0f, 1.0f, [&](float) { ++laterCalls; });

    Frames(1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(selfCompletions, 0);
    EXPECT_EQ(started, 0);  // the new ones wait for the next frame
    // Only the 300 new tweens remain, since both earlier ones were cancelled in the pass. Each
    // lasts a single frame, so the next one brings exactly one call from each and ends them all.
    EXPECT_EQ(tweens().runningCount(), 300u);
    Frames(1);
    EXPECT_EQ(started, 300);
    EXPECT_EQ(tweens().runningCount(), 0u);

    // cancelling an object from a completion, with completions asked for: a tween that
    // completion starts on the same object survives
    int chained = 0;
    tweens().Value(owner, 0.0f, 1.0f, 1.0f, nullptr).SetOnComplete([&] {
        tweens().Value(owner, 0.0f, 1.0f, 0.25f, nullptr).SetOnComplete([&] { ++chained; });
    });
    // Only the tween that existed at the time of the call is counted. The one its completion
    // starts belongs to the same object, but must be neither counted nor cancelled, and it
    // finishes in the next frame.
    EXPECT_EQ(tweens().CancelAll(owner, true), 1);
    EXPECT_TRUE(tweens().IsTweening(owner));
    Frames(1);
    EXPECT_EQ(chained, 1);
}

}  // namespace
