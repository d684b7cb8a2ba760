// Escape steering: turn-backs, random offsets, edge turns and their sign, jump look-ahead, facing.
#include <gtest/gtest.h>

#include <cmath>

#include "animals/behaviour/Animal_EscapeAction.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

// Two separate layers, matched by the two masks in SetUp, so a wall built for the edge check is
// not taken for a jump point or the other way round.
constexpr int kEdgeLayer = 12;
constexpr int kJumpLayer = 13;

// Turns v about the vertical axis with plain sine and cosine, so expected directions do not depend
// on the engine's quaternions. Positive angles go from +z towards +x: 90 degrees turns (0, 0, 1)
// into (1, 0, 0).
Vector3 Yaw(float degrees, const Vector3& v)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return {v.x * std::cos(a) + v.z * std::sin(a), v.y, v.z * std::cos(a) - v.x * std::sin(a)};
}

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct EscapeTest : AnimalBehaviourTest {
    Animal_EscapeAction escape;

    // Switches off chance: draws are pinned to 0 against thresholds of 1, so neither a turn-back
    // nor a new offset occurs until a test lowers a threshold. Angles are pinned too, which lets
    // results be compared with exact directions.
    void SetUp() override
    {
        AnimalBehaviourTest::SetUp();
        data->escapeRandomDirChanceRange = {0.0f, 0.0f};
        data->escapeRandonDirChance = 1.0f;  // no new offsets unless a test asks
        data->escape180turnChanceRange = {0.0f, 0.0f};
        data->escape180turnChance = 1.0f;
        data->escape180TurnDegreeRange = Fixed(150.0f);
        data->escapeDirOffetRange = Fixed(20.0f);
        data->escapeEdgeturnRange = Fixed(30.0f);
        data->edgeLayerMask = engine::LayerMask::Layer(kEdgeLayer);
        data->jumpPointCheckerLayer = engine::LayerMask::Layer(kJumpLayer);
        hunter->SetPosition({0.0f, 0.0f, -2.0f});  // away = +z
    }
    // A trigger wall whose face toward the animal is at x = 0.5 (its normal (-1, 0, 0)).
    void WallAtPlusX(int layer)
    {
        engine::GameObject& wall = scene().CreateObject("wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition({1.0f, 0.25f, 0.0f});
        // A trigger does not push the animal away, so the escape checks have to notice triggers
        // for these walls to count.
        wall.AddComponent<engine::BoxCollider>().isTrigger = true;
        app.Frame(1.0 / 60.0);
    }
};

// Distance is compared squared: 2.0 gives 4, equal to the threshold, while 2.1 gives 4.41 and
// fails even with a high draw. A turn also wipes the random offset and starts the hold timer.
TEST_F(EscapeTest, TurnBackNeedsTheHunterCloseAndTheDrawBothAtLeastTheirThresholds)
{
    struct Case {
        float hunterDistance;
        float draw;
        bool turns;
    } cases[] = {
        {2.0f, 0.5f, true},   // d² 4 = threshold, draw = chance: both equalities pass
        {2.0f, 0.4f, false},  // draw below the chance
        {2.1f, 0.9f, false},  // hunter too far
    };
    data->animalEscape180TurnSqrDistance = 4.0f;
    data->escape180turnChance = 0.5f;
    for (const Case& c : cases) {
        hunter->SetPosition({0.0f, 0.0f, -c.hunterDistance});
        data->escape180turnChanceRange = {c.draw, c.draw};
        // A hold still running from the turning case would block the next one. The happened flag
        // is deliberately left as it was, so the second case also shows that a refused turn clears
        // it.
        values().escape18OffsetDirectionTimer.reset();
        // A marker value: 0 afterwards means the turn wiped the offset, 12 means it was left
        // alone.
        values().rndOffsetDirection = 12.0f;
        const Vector3 out = escape.CheckFor180Turn(*agent, {0, 0, 1});
        EXPECT_EQ(values().isEscape180TurnHappened, c.turns) << c.hunterDistance << " " << c.draw;
        ExpectNear(out, c.turns ? Yaw(150.0f, {0, 0, 1}) : Vector3(0, 0, 1), "direction");
        EXPECT_EQ(values().rndOffsetDirection, c.turns ? 0.0f : 12.0f);
        EXPECT_EQ(values().escape18OffsetDirectionTimer.has_value(), c.turns);
    }
}

// Both checks are chained in the order they depend on, the turn-back first and its result passed
// to the normal turn. With distance and chance set to pass at once, nothing but the 1 s hold can
// stop a second turn or a new offset.
TEST_F(EscapeTest, DuringTheTurnBackHoldNoOffsetIsDrawnAndTheAnimalRunsStraightAway)
{
    data->animalEscape180TurnSqrDistance = 100.0f;
    data->escape180turnChance = 0.0f;
    data->escape180OffsetDirTimeRange = {1.0f, 1.0f};
    data->escapeRandonDirChance = 0.0f;  // an offset would be drawn whenever allowed
    // If the turn-back did not wipe this old offset, the first result would be 40 degrees off.
    values().rndOffsetDirection = 40.0f;
    const Vector3 first = escape.CheckForNormalTurn(*agent, escape.CheckFor180Turn(*agent, {0, 0, 1}));
    ExpectNear(first, Yaw(150.0f, {0, 0, 1}), "the step of the turn-back");
    // Three frames of 0.1 s stay well inside the hold, so updating the timers must not end it.
    for (int i = 0; i < 3; ++i) {  // the hold: no new turn-back, no offset, straight away
        app.Frame(0.1);
        EscapeTest::escape.UpdateTimers(*agent);
        const Vector3 held = escape.CheckForNormalTurn(*agent, escape.CheckFor180Turn(*agent, {0, 0, 1}));
        ExpectNear(held, {0, 0, 1}, "held");
        EXPECT_TRUE(values().isEscape180TurnHappened);
        EXPECT_EQ(values().rndOffsetDirection, 0.0f);
    }
}

// The drawing call stores 20 but returns its input unturned. The second call finds the 5 s timer
// running, draws nothing and applies the stored angle. No frame passes in between, so the
// difference comes from the call alone.
TEST_F(EscapeTest, ANewOffsetShowsFromTheNextStep)
{
    data->escapeRandonDirChance = 0.0f;
    data->escapeNormalOffsetDirTimeRange = {5.0f, 5.0f};
    ExpectNear(escape.CheckForNormalTurn(*agent, {0, 0, 1}), {0, 0, 1}, "the drawing step is unturned");
    EXPECT_EQ(values().rndOffsetDirection, 20.0f);
    ExpectNear(escape.CheckForNormalTurn(*agent, {0, 0, 1}), Yaw(20.0f, {0, 0, 1}), "held offset");
}

// The side is the sign of the cross product of forward and target, measured along up. Parallel
// directions give 0, and that must still yield a usable sign.
TEST_F(EscapeTest, AngleDirCountsZeroAsPlus)
{
    struct Case {
        Vector3 fwd, target;
        float expected;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 1.0f},    // cross (0, 1, 0)
        {{0, 0, 1}, {-1, 0, 0}, -1.0f},  // cross (0, -1, 0)
        {{0, 0, 1}, {0, 0, 1}, 1.0f},  // parallel: cross is zero
    };
    for (const Case& c : cases) EXPECT_EQ(Animal_EscapeAction::AngleDir(c.fwd, c.target, Vector3::up()), c.expected);
}

// The turn starts from the wall's normal, not from the running direction. For the hunter at z =
// -2, (-1, 0, 0) turned by +30 is about (-0.87, 0, 0.5); at z = 2 the z part is -0.5. In both
// cases the animal leaves the wall on the side away from the hunter.
TEST_F(EscapeTest, EdgeTurnSignFollowsTheHunterSide)
{
    WallAtPlusX(kEdgeLayer);
    data->edgeCheckerDistance = 2.0f;
    data->escapeEdgeTurnTime = 0.5f;
    struct Case {
        float hunterZ;  // away = (0, 0, -sign(hunterZ))
        float sign;
    } cases[] = {
        {-2.0f, +1.0f},  // away (0, 0, 1), n (-1, 0, 0): cross.y = -1 < 0, s = +1
        {2.0f, -1.0f},   // away (0, 0, -1): cross.y = 1 >= 0, s = -1
    };
    for (const Case& c : cases) {
        hunter->SetPosition({0.0f, 0.0f, c.hunterZ});
        // Flag and timer are cleared for each case, since a flag left set would make the next hit
        // clear it without turning.
        values().isEscapeEdgeTurnHappened = false;
        values().escapeEdgeDirectionTimer.reset();
        values().rndOffsetDirection = 7.0f;
        values().currentEscapeSpeed = 4.0f;
        const Vector3 out = escape.CheckForEdgeDetection(*agent, {1, 0, 0});
        ExpectNear(out, Yaw(30.0f * c.sign, {-1, 0, 0}), "edge turn");
        ExpectNear(values().lastEdgeNormal, out, "held direction");
        EXPECT_TRUE(values().isEscapeEdgeTurnHappened);
        EXPECT_EQ(values().rndOffsetDirection, 0.0f);
        EXPECT_EQ(values().currentEscapeSpeed, 4.0f) << "the turning step keeps its speed";
    }
}

// A turn costs speed for a moment. One 0.01 s frame in, the speed is just above 1 and the turn
// rate below a tenth of its 200; after another 0.35 s, longer than a third of a second, both are
// back at their set values.
TEST_F(EscapeTest, EdgeTurnDipsSpeedAndTurnRateAndRecoversInAThirdOfASecond)
{
    WallAtPlusX(kEdgeLayer);
    data->edgeCheckerDistance = 2.0f;
    data->escapeNormalSpeed = 3.0f;
    data->animalEscapeTurnSpeed = 200.0f;
    data->edgeSpeedCurve = engine::AnimationCurve::Linear01();
    escape.CheckForEdgeDetection(*agent, {1, 0, 0});
    app.Frame(0.01);
    EXPECT_GT(values().currentEscapeSpeed, 1.0f);
    EXPECT_LT(values().currentEscapeSpeed, 1.5f);
    EXPECT_LT(values().currentEscapeRotationSpeed, 20.0f);
    Run(0.35);
    EXPECT_FLOAT_EQ(values().currentEscapeSpeed, 3.0f);
    EXPECT_FLOAT_EQ(values().currentEscapeRotationSpeed, 200.0f);
}

// Ending the hold takes two stages. UpdateTimers drops the timer that ran out, but the flag
// survives until the next check, which clears it and returns the direction unchanged. The check
// after that is free to turn again.
TEST_F(EscapeTest, AFlaggedEdgeTurnIsClearedBeforeTheNextHitTurnsAgain)
{
    WallAtPlusX(kEdgeLayer);
    data->edgeCheckerDistance = 2.0f;
    data->escapeEdgeTurnTime = 0.1f;
    escape.CheckForEdgeDetection(*agent, {1, 0, 0});
    Run(0.2);
    EscapeTest::escape.UpdateTimers(*agent);
    ExpectNear(escape.CheckForEdgeDetection(*agent, {1, 0, 0}), {1, 0, 0}, "flag cleared, no turn");
    EXPECT_FALSE(values().isEscapeEdgeTurnHappened);
    ExpectNear(escape.CheckForEdgeDetection(*agent, {1, 0, 0}), Yaw(30.0f, {-1, 0, 0}), "the next hit turns");
}

// The threshold is 2, so a draw of 2 jumps by equality and 1 refuses. Detection and its timer are
// set either way; what differs is whether a jump direction or a direction along the gully is
// stored.
TEST_F(EscapeTest, JumpDrawAtTheThresholdJumpsBelowItVeersAlongTheGully)
{
    WallAtPlusX(kJumpLayer);
    data->jumpPointCheckerDis = 2.0f;
    data->jumpChance = 2;
    struct Case {
        float draw;
        bool jumps;
    } cases[] = {{2.0f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        data->jumpChanceRange = Fixed(c.draw);
        // A running timer would keep the next case from drawing again. Zeroing the stored
        // direction below makes sure the refused case is judged on a value it wrote itself.
        values().jumpPopintDetectedTimer.reset();
        values().isReachedJumpPointOnEscape = false;
        values().lastEdgeNormal = {};
        escape.CheckForJump(*agent, {1, 0, 0});
        EXPECT_TRUE(values().isDetectedJumpPointOnEscape);
        EXPECT_TRUE(values().jumpPopintDetectedTimer.has_value());
        EXPECT_EQ(values().isReachedJumpPointOnEscape, c.jumps) << c.draw;
        if (c.jumps) {
            ExpectNear(values().jumpDirection, {1, 0, 0}, "the reverse of the normal");
        } else {

            // Refusing a jump reuses the edge turn's sign rule: the hunter is at -z and the normal
            // is (-1, 0, 0), so the turn is +30.
            ExpectNear(values().lastEdgeNormal, Yaw(30.0f, {-1, 0, 0}), "refused");
        }
    }
    // With the timer gone, the look-ahead runs again and has to take back the flag that the last
    // case left set.
    values().jumpPopintDetectedTimer.reset();
    escape.CheckForJump(*agent, {-1, 0, 0});  // nothing that way
    EXPECT_FALSE(values().isDetectedJumpPointOnEscape);
}

// No frame passes between entry and Act, so the speed is still the starting one and has not begun
// to ease towards normal.
TEST_F(EscapeTest, ActSteersByVelocityAwayFromTheHunter)
{
    escape.OnStateEnter(*agent);
    EXPECT_TRUE(agent->myAnimator->GetBool("IsRunning"));
    EXPECT_FALSE(agent->navMeshAgent->updateRotation);
    escape.Act(*agent);
    const Vector3 v = agent->navMeshAgent->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, data->startEscapeSpeed, 1e-3f);
}

// Follows one edge turn through whole Act steps: turn, hold, clearing step, new turn. The clearing
// step keeps the old direction, so the animal heads for the wall again one step after the hold
// ends.
TEST_F(EscapeTest, AnEdgeTurnIsHeldForItsTimeThenTheFlightAwayResumes)
{
    hunter->SetPosition({-2.0f, 0.0f, 0.0f});  // away = +x, into the wall
    WallAtPlusX(kEdgeLayer);
    data->edgeCheckerDistance = 2.0f;
    data->escapeEdgeTurnTime = 0.1f;
    escape.OnStateEnter(*agent);
    // Otherwise the velocity would carry the animal off the wall during the frames below, and the
    // last Act would find nothing to turn from.
    agent->navMeshAgent->updatePosition = false;  // keep the animal at the wall
    escape.Act(*agent);
    const Vector3 turned = values().lastEdgeNormal;
    ExpectNear(turned, Yaw(-30.0f, {-1, 0, 0}), "away (1, 0, 0) x n (-1, 0, 0) is zero: s = -1");
    // The hold lasts 0.1 s. This frame reaches 0.05 s, inside it, and the next reaches 0.15 s,
    // past it.
    app.Frame(0.05);
    escape.Act(*agent);
    ExpectNear(agent->navMeshAgent->velocity().Normalized(), turned, "held");
    app.Frame(0.1);
    escape.Act(*agent);  // the hold is over: the flag clears, this step still runs along the edge
    EXPECT_FALSE(values().isEscapeEdgeTurnHappened);
    ExpectNear(agent->navMeshAgent->velocity().Normalized(), turned, "the clearing step");
    escape.Act(*agent);  // away from the hunter again, straight into the wall: a new turn
    EXPECT_TRUE(values().isEscapeEdgeTurnHappened);
}

// With both at one point there is no direction away. The result must be exactly zero; dividing by
// the zero length would give NaN, which fails the comparison.
TEST_F(EscapeTest, AHunterOnTheAnimalGivesNoVelocity)
{
    hunter->SetPosition(body().position());
    escape.OnStateEnter(*agent);
    escape.Act(*agent);
    EXPECT_EQ(agent->navMeshAgent->velocity(), Vector3::zero());
}

// Entry overwrites the 9 left from before with 6 and eases down to 3 over 1 s. The checks fall on
// the start, halfway at 0.5 s, and after the end at 1.1 s.
TEST_F(EscapeTest, EveryEscapeStartsFromStartSpeedEvenWhenAlreadyFast)
{
    data->startEscapeSpeed = 6.0f;
    data->escapeNormalSpeed = 3.0f;
    data->deAccelerationEscapeTime = 1.0f;
    values().currentEscapeSpeed = 9.0f;
    escape.OnStateEnter(*agent);
    EXPECT_EQ(values().currentEscapeSpeed, 6.0f);
    Run(0.5);
    EXPECT_GT(values().currentEscapeSpeed, 3.0f);
    EXPECT_LT(values().currentEscapeSpeed, 6.0f);
    Run(0.6);
    EXPECT_FLOAT_EQ(values().currentEscapeSpeed, 3.0f);
}

TEST_F(EscapeTest, FacingWithinToleranceIsLeftAlone)
{
    const engine::Quaternion start = engine::Quaternion::Euler(0.0f, 0.2f, 0.0f);  // 0.0035 off +z
    body().SetRotation(start);
    values().currentEscapeRotationSpeed = 10.0f;
    escape.FaceToDirection(*agent, {0, 0, 1});
    // Compared exactly, without a tolerance, so even a tiny turn towards +z would be noticed.
    EXPECT_EQ(engine::Quaternion::Dot(body().rotation(), start), engine::Quaternion::Dot(start, start));
    // The share turned in one step is step time times turn speed over the distance between the two
    // directions: 0.02 · 10 / 1.414 is about 0.141, and 0.141 of the remaining 89.8 degrees is
    // about 12.7.
    escape.FaceToDirection(*agent, {1, 0, 0});  // a quarter turn: d = √2, factor 0.02·10/√2
    const float turned = engine::Quaternion::Angle(start, body().rotation());
    EXPECT_NEAR(turned, (90.0f - 0.2f) * 0.02f * 10.0f / std::sqrt(2.0f), 0.5f);
}

}  // namespace
