// The walking move state: heading, turning, the eased stop, sharp turns, the speed boost, the
// floor checks behind the camera shift and the animation parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data/SpeedEntity.h"
#include "player/movement/CharacterMoveState.h"
#include "tests/player/movement/MovementRig.h"

using namespace movement_test;

TEST(CharacterMoveStateTest, TheDragDirectionMapsToAWorldHeading)
{
    // Drag x runs along world +z, drag y along world -x.
    const struct {
        Vector2 drag;
        Vector3 heading;
    } cases[] = {
        {{1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}},
        {{-1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.6f, 0.8f}, {-0.8f, 0.0f, 0.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        EXPECT_EQ(MoveState_Base::HeadingOf(c.drag), c.heading);

        MovementRig rig({.start = {0.0f, 0.0f, 0.0f}});
        rig.StartMoving(c.drag, 1.0f);
        rig.Hold(c.drag, 1.0f, 50);  // a second: long turned
        // Turning stops within 0.01 of the heading.
        EXPECT_LE(Vector3::Distance(rig.Forward(), c.heading), 0.01f);
        ExpectNear(rig.move->moveDir, c.heading, 1e-6f);
        const Vector3 before = rig.Position();
        rig.Hold(c.drag, 1.0f, 10);
        ExpectNear(rig.Position() - before, rig.Forward() * (10 * 0.02f * 5.0f), 1e-4f);
    }
}

TEST(CharacterMoveStateTest, TheCharacterAdvancesAlongItsHeadingNeverSideways)
{
    MovementRig rig;  // facing +z
    rig.StartMoving({0.0f, 1.0f}, 1.0f);  // wants -x
    rig.Step();
    // The first stride is along the old heading; only then does it turn.
    ExpectNear(rig.Position(), {0.0f, 0.0f, 0.02f * 5.0f}, 1e-5f);
    EXPECT_LT(rig.Forward().x, 0.0f);
    EXPECT_GT(rig.Forward().z, 0.0f);
}

TEST(CharacterMoveStateTest, TheHeadingTurnsAtAboutTheTurnRateAndSnapsHome)
{
    // The factor step x rate / distance keeps the turn near `rate` radians a second (10: about
    // 11.5 degrees a step) until it is within a step of the heading, then lands on it.
    const struct {
        Vector2 drag;
        Vector3 heading;
        int steps;
    } cases[] = {{{0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, 8}, {{0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, 8},
                 {{0.7071068f, 0.7071068f}, {-0.7071068f, 0.0f, 0.7071068f}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        MovementRig rig;
        rig.StartMoving(c.drag, 1.0f);
        int steps = 0;
        while (steps < 50 && Vector3::Distance(rig.Forward(), c.heading) > 0.01f) {
            const Vector3 before = rig.Forward();
            rig.Hold(c.drag, 1.0f, 1);
            ++steps;
            const float turned = Vector3::Angle(before, rig.Forward());
            if (Vector3::Distance(rig.Forward(), c.heading) > 0.01f) {
                EXPECT_GT(turned, 10.0f);
                EXPECT_LT(turned, 13.5f);
            }
        }
        EXPECT_NEAR(steps, c.steps, 1);
        ExpectNear(rig.Forward(), c.heading, 1e-5f);
        const engine::Quaternion settled = rig.character->transform().rotation();
        rig.Hold(c.drag, 1.0f, 3);
        EXPECT_EQ(rig.character->transform().rotation(), settled);
    }
}

TEST(CharacterMoveStateTest, AlmostOnTheHeadingNoTurnHappens)
{
    const struct {
        float dragY;  // off the +z heading
        bool turns;
    } cases[] = {{0.004f, false}, {0.02f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragY);
        MovementRig rig;
        const Vector2 drag = Vector2(1.0f, c.dragY).Normalized();
        rig.StartMoving(drag, 1.0f);
        rig.Step();
        EXPECT_EQ(rig.Forward() != Vector3(0.0f, 0.0f, 1.0f), c.turns);
    }
}

TEST(CharacterMoveStateTest, TheStopTakesTheBlendTimeInProportionToTheSpeed)
{
    // Blend time 0.4 s from full speed (5), linear ease; frames of 0.02 s.
    const struct {
        float strength;
        int frames;
    } cases[] = {{1.0f, 20}, {0.5f, 10}, {0.2f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        MovementRig rig;
        rig.StartMoving({1.0f, 0.0f}, c.strength);
        rig.Hold({1.0f, 0.0f}, c.strength, 5);
        EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), 5.0f * c.strength);
        rig.DragEnd();
        EXPECT_EQ(rig.movement->CurrentSpeed(), 0.0f) << "at once; the tween takes over at its first update";
        rig.Step(c.frames / 2);
        EXPECT_NEAR(rig.movement->CurrentSpeed(), 2.5f * c.strength, 1e-3f) << "half way, half the speed";
        const int rest = rig.StepUntilStopped();
        EXPECT_NEAR(c.frames / 2 + rest, c.frames, 1);
        EXPECT_EQ(rig.movement->CurrentSpeed(), 0.0f);
    }
}

TEST(CharacterMoveStateTest, WithoutAFullSpeedTheStopIsImmediate)
{
    MovementRig rig({.speed = 0.0f});
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Step();
    rig.DragEnd();
    EXPECT_LE(rig.StepUntilStopped(), 1);
    EXPECT_EQ(rig.movement->CurrentSpeed(), 0.0f);
    rig.Step();
    EXPECT_TRUE(rig.IsIdle());
}

TEST(CharacterMoveStateTest, ADragStartDuringTheStopKeepsTheMoveState)
{
    MovementRig rig;
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Hold({1.0f, 0.0f}, 1.0f, 5);
    rig.DragEnd();
    rig.Step(5);
    rig.DragStart();  // the stop tween is cancelled
    rig.Step(40);
    EXPECT_TRUE(rig.movement->IsMoving());
    EXPECT_TRUE(rig.IsInMoveState());
    EXPECT_GT(rig.movement->CurrentSpeed(), 0.0f) << "the speed left by the cancelled stop";
}

TEST(CharacterMoveStateTest, AThumbComingDownRightAfterTheStopEndedStillWalks)
{
    // The stop's tween ends in a frame's update; the move state leaves on the next physics step.
    // A drag that starts in between is heard by the move state only: it must keep the state, or
    // the hunter stands idle until the thumb is lifted and put down again.
    MovementRig rig;
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Hold({1.0f, 0.0f}, 1.0f, 5);
    rig.DragEnd();
    rig.StepUntilStopped();
    ASSERT_TRUE(rig.IsInMoveState()) << "the stop has ended, the physics step has not come yet";
    rig.DragStart();
    rig.Hold({1.0f, 0.0f}, 1.0f, 10);
    EXPECT_TRUE(rig.IsInMoveState());
    EXPECT_GT(rig.movement->CurrentSpeed(), 0.0f);
}

TEST(CharacterMoveStateTest, DuringTheStopTheCharacterKeepsTurningTowardTheLastDrag)
{
    MovementRig rig({.blendTime = 1.0f});
    rig.StartMoving({0.0f, 1.0f}, 1.0f);  // wants -x, faces +z
    rig.Step();
    rig.DragEnd();
    for (int i = 0; i < 20; ++i) {
        const Vector3 from = rig.Position();
        const Vector3 heading = rig.Forward();
        rig.Step();
        const Vector3 stride = rig.Position() - from;
        // Each stride runs along the heading the step started with.
        if (stride.SqrMagnitude() > 0.0f) {
            EXPECT_GT(Vector3::Dot(stride.Normalized(), heading), 0.99999f);
        }
    }
    EXPECT_LE(Vector3::Distance(rig.Forward(), {-1.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_TRUE(rig.movement->IsMoving());
}

TEST(CharacterMoveStateTest, ASharpTurnSlowsTheCharacterAndRaisesTheTurnRate)
{
    // Per step: a loss of 10 % of full speed (0.5) and +3 on the turn rate, for five steps.
    MovementRig rig;
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Step();
    ASSERT_FLOAT_EQ(rig.movement->CurrentSpeed(), 5.0f);
    rig.SharpTurn();
    EXPECT_TRUE(rig.move->isMoveDirectionChangingMassiviely);
    for (int k = 1; k <= 4; ++k) {
        rig.Hold({-1.0f, 0.0f}, 0.8f, 1);  // asks for 4, which waits for the end of the turn
        EXPECT_NEAR(rig.movement->CurrentSpeed(), 5.0f - 0.5f * k, 1e-4f) << k;
        EXPECT_NEAR(rig.move->currentRotationSpeed, 10.0f + 3.0f * k, 1e-4f) << k;
        EXPECT_TRUE(rig.move->isMoveDirectionChangingMassiviely);
    }
    rig.Hold({-1.0f, 0.0f}, 0.8f, 2);  // the fifth step ends it
    EXPECT_FALSE(rig.move->isMoveDirectionChangingMassiviely);
    EXPECT_FLOAT_EQ(rig.move->lastRealSpeed, 4.0f);
    EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), 4.0f) << "the speed asked for last";
    EXPECT_FLOAT_EQ(rig.move->currentRotationSpeed, 10.0f);
    rig.Hold({-1.0f, 0.0f}, 0.6f, 1);
    EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), 3.0f) << "drag updates set the speed again";
}

TEST(CharacterMoveStateTest, ASharpTurnNeverTakesTheSpeedBelowZero)
{
    MovementRig rig;
    rig.data->massiveTurnMoveSpeedCurve = engine::AnimationCurve::Linear(0.0f, 0.7f, 1.0f, 0.7f);
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Step();
    rig.SharpTurn();
    rig.Step(2);
    EXPECT_EQ(rig.movement->CurrentSpeed(), 0.0f);
}

TEST(CharacterMoveStateTest, ASecondSharpTurnRunsItsOwnPairAndTheFirstEndRestoresTheSpeed)
{
    MovementRig rig;
    // The loss grows with the progress: 0.1 x t of full speed a step.
    rig.data->massiveTurnMoveSpeedCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.1f);
    rig.data->massiveTurnActionTime = 0.2f;  // ten steps
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Step();
    rig.SharpTurn();
    rig.Hold({1.0f, 0.0f}, 1.0f, 4);  // first pair at 0.4
    rig.SharpTurn();
    const float before = rig.movement->CurrentSpeed();
    rig.Hold({1.0f, 0.0f}, 1.0f, 2);
    // Both move-speed handlers read the newest pair's progress, which the first pair's handler
    // sees before the newest advances: 0.5 x (0 + 0.1 | 0.1 + 0.2) = 0.2. With each pair's own
    // progress it would be 0.7.
    EXPECT_NEAR(before - rig.movement->CurrentSpeed(), 0.2f, 1e-4f);
    rig.Hold({1.0f, 0.0f}, 1.0f, 5);  // the first pair ends
    EXPECT_FALSE(rig.move->isMoveDirectionChangingMassiviely);
    // The second pair still runs: its loss goes on while the drag sets the speed freely again.
    EXPECT_LT(rig.movement->CurrentSpeed(), 5.0f);
    rig.Hold({1.0f, 0.0f}, 1.0f, 6);
    EXPECT_FALSE(rig.move->isMoveDirectionChangingMassiviely);
    EXPECT_EQ(rig.move->currentRotationSpeed, rig.data->rotationSpeed);
    rig.Step();
    EXPECT_EQ(rig.character->transform().childCount(), 1u) << "only the model: the tweeners are gone";
    rig.Drag({1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), 5.0f);
}

// The end of a sharp turn puts back the speed asked for during it only while the character still
// moves: a hunter released mid-turn that has come to a stop stays standing, where putting the
// speed back would walk it off at full speed with no finger down.
TEST(CharacterMoveStateTest, ASharpTurnOutlastingTheStopLeavesTheCharacterStanding)
{
    struct Case {
        const char* what;
        bool released;
        float speedAfterTurn;
    };
    for (const Case& c : {Case{"finger held: the speed asked for", false, 4.0f},
                          Case{"released and stopped: it stays put", true, 0.0f}}) {
        SCOPED_TRACE(c.what);
        MovementRig rig({.blendTime = 0.1f});
        rig.data->massiveTurnActionTime = 0.4f;  // twenty steps, far longer than the stop
        rig.StartMoving({1.0f, 0.0f}, 1.0f);
        rig.Step();
        rig.SharpTurn();
        rig.Hold({-1.0f, 0.0f}, 0.8f, 2);  // asks for 4 during the turn
        ASSERT_FLOAT_EQ(rig.move->lastRealSpeed, 4.0f);
        if (c.released) {
            rig.DragEnd();
            rig.Step(8);  // the stop is over long before the turn
            ASSERT_TRUE(rig.IsIdle());
            ASSERT_TRUE(rig.move->isMoveDirectionChangingMassiviely) << "the turn still runs";
            rig.Step(20);
        } else {
            rig.Hold({-1.0f, 0.0f}, 0.8f, 20);
        }
        EXPECT_FALSE(rig.move->isMoveDirectionChangingMassiviely);
        EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), c.speedAfterTurn);
        EXPECT_EQ(rig.IsIdle(), c.released);
        const Vector3 at = rig.Position();
        rig.Step(10);
        EXPECT_EQ(Vector3::Distance(rig.Position(), at) > 0.5f, !c.released) << "moves on only under a finger";
    }
}

// Every speed announcement sets the turn rate back to its base, also in the middle of a sharp
// turn whose gains have raised it; the turn's next gain then starts from the base.
TEST(CharacterMoveStateTest, ASpeedChangeDuringASharpTurnPutsTheTurnRateBackToItsBase)
{
    const struct {
        const char* what;
        void (*change)(SpeedEntity&);
    } changes[] = {
        {"boost on (backpack full)", [](SpeedEntity&) { OnSpeedChangedEvent::Invoke(true, 0.3f); }},
        {"boost off", [](SpeedEntity&) { OnSpeedChangedEvent::Invoke(false, 0.0f); }},
        {"speed upgrade", [](SpeedEntity& s) { s.SetAmount(0.2f, "Player_MoveSpeed"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        MovementRig rig;
        rig.StartMoving({1.0f, 0.0f}, 1.0f);
        rig.Step();
        rig.SharpTurn();
        rig.Hold({-1.0f, 0.0f}, 1.0f, 2);
        ASSERT_NEAR(rig.move->currentRotationSpeed, 16.0f, 1e-4f);  // 10 + 3 a step
        c.change(*rig.playerData->speedEntity);
        EXPECT_FLOAT_EQ(rig.move->currentRotationSpeed, rig.data->rotationSpeed);
        rig.Hold({-1.0f, 0.0f}, 1.0f, 1);
        EXPECT_NEAR(rig.move->currentRotationSpeed, 13.0f, 1e-4f);
    }
}

TEST(CharacterMoveStateTest, TheBoostFollowsTheSpeedChannelAndTheSpeedUpgrade)
{
    MovementRig rig;
    SpeedEntity& speed = *rig.playerData->speedEntity;
    // Announced while idle: stored, applied on entering the move state.
    OnSpeedChangedEvent::Invoke(true, 0.3f);
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(rig.move->currentMoveSpeed, 6.5f);
    EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), 6.5f);

    const struct {
        const char* what;
        void (*change)(SpeedEntity&);
        float fullSpeed;
    } steps[] = {
        {"boost off", [](SpeedEntity&) { OnSpeedChangedEvent::Invoke(false, 0.0f); }, 5.0f},
        {"boost on", [](SpeedEntity&) { OnSpeedChangedEvent::Invoke(true, 0.3f); }, 6.5f},
        {"upgrade while full: no boost", [](SpeedEntity& s) { s.SetAmount(0.2f, "Player_MoveSpeed"); }, 5.2f},
        {"next capacity check", [](SpeedEntity&) { OnSpeedChangedEvent::Invoke(true, 0.3f); }, 5.2f * 1.3f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const float before = rig.movement->CurrentSpeed();
        s.change(speed);
        EXPECT_FLOAT_EQ(rig.move->currentMoveSpeed, s.fullSpeed);
        EXPECT_EQ(rig.movement->CurrentSpeed(), before) << "the speed changes at the next drag update";
        rig.Hold({1.0f, 0.0f}, 1.0f, 1);
        EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), s.fullSpeed);
    }
}

TEST(CharacterMoveStateTest, ABoostNeverLiftsTheSpeedAboveAHundred)
{
    MovementRig rig({.speed = 90.0f});
    OnSpeedChangedEvent::Invoke(true, 0.3f);
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    EXPECT_FLOAT_EQ(rig.move->currentMoveSpeed, 117.0f);
    EXPECT_EQ(rig.movement->CurrentSpeed(), 100.0f);
}

TEST(CharacterMoveStateTest, TheFloorCheckRaisesTheCameraShiftOncePerChange)
{
    // From the wild-hunt ground, facing south, walking onto the market.
    MovementRig rig({.start = {0.0f, 0.0f, 11.0f}, .yaw = 180.0f});
    rig.camera.offsets.clear();
    rig.StartMoving({-1.0f, 0.0f}, 1.0f);
    rig.Step();
    // The first step of every move counts as market floor.
    ASSERT_EQ(rig.camera.offsets.size(), 1u);
    EXPECT_EQ(rig.camera.offsets[0], Vector3::zero());
    EXPECT_EQ(rig.movement->CurrentUnderSurface(), UnderSurfaceType::MarketFloor);
    rig.Hold({-1.0f, 0.0f}, 1.0f, 1);
    ASSERT_EQ(rig.camera.offsets.size(), 2u);
    EXPECT_EQ(rig.camera.offsets[1], Vector3(4.5f, 0.0f, 0.0f));
    EXPECT_EQ(rig.movement->CurrentUnderSurface(), UnderSurfaceType::WildHuntFloor);
    rig.Hold({-1.0f, 0.0f}, 1.0f, 5);
    EXPECT_EQ(rig.camera.offsets.size(), 2u) << "no raise while the floor stays the same";

    rig.Hold({-1.0f, 0.0f}, 1.0f, 20);  // 2 m further south: over the edge at z = 10
    ASSERT_EQ(rig.camera.offsets.size(), 3u);
    EXPECT_EQ(rig.camera.offsets[2], Vector3::zero());
    EXPECT_EQ(rig.movement->CurrentUnderSurface(), UnderSurfaceType::MarketFloor);
    rig.Hold({-1.0f, 0.0f}, 1.0f, 10);
    EXPECT_EQ(rig.camera.offsets.size(), 3u);
}

TEST(CharacterMoveStateTest, OnTheMarketOnlyTheFirstStepRaisesTheCameraShift)
{
    MovementRig rig;
    rig.camera.offsets.clear();
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    rig.Hold({1.0f, 0.0f}, 1.0f, 10);
    ASSERT_EQ(rig.camera.offsets.size(), 1u);
    EXPECT_EQ(rig.camera.offsets[0], Vector3::zero());
}

TEST(CharacterMoveStateTest, TheRunBlendFollowsTheDragStrength)
{
    MovementRig rig;
    auto& walk = static_cast<CharacterMoveState&>(*rig.move);
    EXPECT_FALSE(rig.animator->GetBool("isMoving"));
    rig.StartMoving({1.0f, 0.0f}, 0.1f);
    EXPECT_TRUE(rig.animator->GetBool("isMoving"));
    const struct {
        float strength, runSpeed;
    } cases[] = {{0.1f, 0.3f}, {0.2f, 0.6f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        rig.Drag({1.0f, 0.0f}, c.strength);
        EXPECT_NEAR(rig.animator->GetFloat("RunSpeed"), c.runSpeed, 1e-6f) << c.strength;
    }
    rig.DragEnd();
    rig.StepUntilStopped();
    EXPECT_FALSE(rig.animator->GetBool("isMoving"));
    EXPECT_EQ(rig.animator->GetFloat("RunSpeed"), 0.0f);
    EXPECT_EQ(walk.currentMoveBlendValue, 1.0f) << "the blend at the stop";

    // The next drag remembers the blend it starts from (0 after a full stop).
    rig.Step();
    rig.StartMoving({1.0f, 0.0f}, 0.1f);
    EXPECT_EQ(walk.currentMoveBlendValue, 0.0f);
    EXPECT_NEAR(rig.animator->GetFloat("RunSpeed"), 0.3f, 1e-6f);
}

// A saved speed out of all reason, or a drag that is not a number, never leaves the character at
// a position that is not finite; the fastest it goes is a hundred units a second.
TEST(CharacterMoveStateTest, ExtremeSpeedsAndDragsKeepThePositionFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float savedSpeed;
        Vector2 direction;
        float strength;
        float fastest;  // the most the character may move in one 0.02 s step
    } cases[] = {
        {"a NaN saved speed", nan, {1.0f, 0.0f}, 1.0f, 0.0f},
        {"an endless saved speed", inf, {1.0f, 0.0f}, 1.0f, 2.0f},
        {"a huge saved speed", 3e38f, {1.0f, 0.0f}, 1.0f, 2.0f},
        {"a negative endless speed", -inf, {1.0f, 0.0f}, 1.0f, 0.0f},
        {"a NaN drag strength", 5.0f, {1.0f, 0.0f}, nan, 0.0f},
        {"a huge drag strength", 5.0f, {1.0f, 0.0f}, 3e38f, 2.0f},
        {"a NaN drag direction", 5.0f, {nan, nan}, 1.0f, 0.1f},
        {"an endless drag direction", 5.0f, {inf, -inf}, 1.0f, 0.1f},
    };
    for (const auto& c : cases) {
        MovementRig rig({.speed = c.savedSpeed});
        rig.StartMoving(c.direction, c.strength);
        Vector3 last = rig.Position();
        for (int frame = 0; frame < 50; ++frame) {
            rig.Hold(c.direction, c.strength, 1);
            const Vector3 now = rig.Position();
            ASSERT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z)) << c.what << ", frame " << frame;
            ASSERT_TRUE(std::isfinite(rig.movement->CurrentSpeed())) << c.what;
            EXPECT_LE(Vector3::Distance(now, last), c.fastest + 1e-3f) << c.what << ", frame " << frame;
            last = now;
        }
    }
}
