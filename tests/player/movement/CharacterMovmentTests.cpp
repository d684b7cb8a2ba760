// The character's two-state machine: idle and move, the shared speed, the floor found on
// entering idle, and the hand-over of the camera, tutorial and speed channel on enabling.
#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Scene.h"
#include "tests/player/movement/MovementRig.h"
#include "tutorial/TutorialManager.h"

using namespace movement_test;

TEST(CharacterMovmentTest, SetSpeedKeepsTheSpeedWithinZeroToAHundred)
{
    MovementRig rig;
    const struct {
        float asked, stored;
    } cases[] = {{150.0f, 100.0f}, {-1.0f, 0.0f}, {42.5f, 42.5f}, {100.0f, 100.0f}, {0.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},  // stops rather than poisons the position
                 {std::numeric_limits<float>::infinity(), 100.0f},
                 {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& c : cases) {
        // Both bounds are inclusive: 100 and 0 come back unchanged, while 150 is cut to 100 and
        // each infinity lands on the bound nearer to it.
        rig.movement->SetSpeed(c.asked);
        EXPECT_EQ(rig.movement->CurrentSpeed(), c.stored) << c.asked;
    }
}

TEST(CharacterMovmentTest, SetDirectionStoresTheDragDirectionUnnormalised)
{
    MovementRig rig;
    rig.movement->SetDirection({3.0f, -4.0f});
    // The stored pair has length 5; a normalised one would read (0.6, -0.8).
    EXPECT_EQ(rig.movement->MoveDirection(), Vector2(3.0f, -4.0f));
    // A direction that is not finite keeps the last one.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each vector pairs one bad component with a finite one, and the whole pair must be refused. A
    // component-wise update would show as (3, 1) after the first vector.
    for (const Vector2 bad : {Vector2(nan, 1.0f), Vector2(0.0f, nan), Vector2(inf, 0.0f), Vector2(1.0f, -inf)}) {
        rig.movement->SetDirection(bad);
        EXPECT_EQ(rig.movement->MoveDirection(), Vector2(3.0f, -4.0f)) << bad.x << ", " << bad.y;
    }
}

TEST(CharacterMovmentTest, ADragStartMovesAtTheNextPhysicsStepAndTheStopReturnsToIdle)
{
    MovementRig rig;
    ASSERT_TRUE(rig.IsIdle());
    EXPECT_FALSE(rig.movement->IsMoving());

    rig.DragStart();
    EXPECT_TRUE(rig.IsIdle()) << "the switch waits for the physics step";
    rig.Step();
    EXPECT_TRUE(rig.IsInMoveState());
    EXPECT_TRUE(rig.movement->IsMoving());

    // Holding at full strength gives the stop a speed to ease down from. With the rig's linear 0.4
    // s blend that takes about 20 frames of 0.02 s, hence the check for more than one.
    rig.Hold({1.0f, 0.0f}, 1.0f, 10);
    rig.DragEnd();
    const int frames = rig.StepUntilStopped();
    EXPECT_FALSE(rig.movement->IsMoving());
    EXPECT_TRUE(rig.IsInMoveState()) << "the move state hands over at the step after the stop";
    EXPECT_GT(frames, 1);
    rig.Step();
    EXPECT_TRUE(rig.IsIdle());
    EXPECT_EQ(rig.movement->CurrentSpeed(), 0.0f);

    // Idle listens again: a second drag moves again.
    rig.DragStart();
    rig.Step();
    EXPECT_TRUE(rig.IsInMoveState());
}

TEST(CharacterMovmentTest, AnIdleCharacterWithSpeedMovesWithoutADrag)
{
    MovementRig rig;
    // No drag event is sent: idle must notice the non-zero shared speed in its physics step and
    // hand over to the move state.
    rig.movement->SetSpeed(2.0f);
    rig.Step();
    EXPECT_TRUE(rig.IsInMoveState());
    EXPECT_TRUE(rig.movement->IsMoving());
}

TEST(CharacterMovmentTest, ADragEndedBeforeAnyPhysicsStepStaysIdle)
{
    MovementRig rig;
    // Both events arrive between two frames, so the end must cancel the start before a physics
    // step acts on it. Three steps follow to catch a switch that comes late.
    rig.DragStart();
    rig.DragEnd();  // a tap shorter than a physics step
    rig.Step(3);
    EXPECT_TRUE(rig.IsIdle());
    EXPECT_FALSE(rig.movement->IsMoving());
}

TEST(CharacterMovmentTest, IdleHoldsTheModelRootInPlaceAndKeepsOnlyTheHeading)
{
    MovementRig rig;
    engine::Transform& model = *rig.idle->characterRootTransform;
    // These offsets are local to the model, while the heading belongs to the character. One idle
    // step must clear them exactly, the 25 degrees of local yaw included, or the model would face
    // away from its character.
    model.SetLocalPosition({0.3f, 0.1f, -0.2f});
    model.SetLocalEulerAngles({0.0f, 25.0f, 5.0f});
    rig.Step();
    EXPECT_EQ(model.localPosition(), Vector3::zero());
    EXPECT_EQ(model.localRotation(), engine::Quaternion::Identity());

    // Entering idle levels the body, keeping its yaw.
    rig.character->transform().SetEulerAngles({10.0f, 90.0f, 0.0f});
    // Calling the entry hook directly tests the levelling without a walk and a stop first. Of the
    // 10 degree pitch and the 90 degree yaw, only the yaw may remain.
    rig.idle->OnStateChanged();
    EXPECT_NEAR(rig.character->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rig.character->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(CharacterMovmentTest, EnteringIdleDropsTheCameraShiftAndFindsTheFloor)
{
    const struct {
        const char* where;
        Vector3 start;
        UnderSurfaceType before, after;
    } cases[] = {
        {"market", {0.0f, 0.0f, 0.0f}, UnderSurfaceType::WildHuntFloor, UnderSurfaceType::MarketFloor},
        {"wild hunt", {0.0f, 0.0f, 20.0f}, UnderSurfaceType::MarketFloor, UnderSurfaceType::WildHuntFloor},
        {"neither", {40.0f, 0.0f, 0.0f}, UnderSurfaceType::WildHuntFloor, UnderSurfaceType::WildHuntFloor},
        {"neither", {40.0f, 0.0f, 0.0f}, UnderSurfaceType::MarketFloor, UnderSurfaceType::MarketFloor},
    };
    // The first two cases start from the opposite floor, so the result has to come from the probe.
    // At x = 40 the character is beyond both floors, which end at |x| = 10; two different starting
    // values show that finding no floor keeps the last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        MovementRig rig({.start = c.start});
        rig.movement->SetUnderSurface(c.before);
        // Offsets recorded while the rig was built are dropped, so the size check counts this one
        // entry into idle.
        rig.camera.offsets.clear();
        rig.idle->OnStateChanged();
        EXPECT_EQ(rig.movement->CurrentUnderSurface(), c.after);
        ASSERT_EQ(rig.camera.offsets.size(), 1u);
        EXPECT_EQ(rig.camera.offsets[0], Vector3::zero());
    }
}

TEST(CharacterMovmentTest, TheProbeStandsBehindTheCharacterSoTheMarketWinsWhereBothFloorsMeet)
{
    // Just north of the market edge, facing north: the probe 0.15 behind falls on the market.
    MovementRig rig({.start = {0.0f, 0.0f, 10.1f}});
    // The probe lands at z = 10.1 - 0.15 = 9.95, inside the market edge at 10. Starting from the
    // wild-hunt value means a probe that finds nothing fails the test too.
    rig.movement->SetUnderSurface(UnderSurfaceType::WildHuntFloor);
    rig.idle->OnStateChanged();
    EXPECT_EQ(rig.movement->CurrentUnderSurface(), UnderSurfaceType::MarketFloor);
}

TEST(CharacterMovmentTest, EnablingTakesOverTheCameraTheTutorialAndTheSpeedChannel)
{
    TutorialManager* tutorial = nullptr;
    MovementRig rig({}, [&](engine::Scene& s, MovementRig&) {
        tutorial = &s.CreateObject("Tutorial").AddComponent<TutorialManager>();
    });
    // On enable, and again one frame after the first frame.
    ASSERT_GE(rig.camera.targets.size(), 1u);
    EXPECT_EQ(rig.camera.targets.front(), &rig.character->transform());
    // The rig's constructor has already run the first frame, so the next step is the one that must
    // add exactly one more target.
    const std::size_t afterFirstFrame = rig.camera.targets.size();
    rig.Step();
    EXPECT_EQ(rig.camera.targets.size(), afterFirstFrame + 1);
    EXPECT_EQ(rig.camera.targets.back(), &rig.character->transform());
    EXPECT_EQ(tutorial->playerTransform, &rig.character->transform());

    // A stray listener of the speed channel is dropped when a character is switched on.
    struct Stray {
        int calls = 0;
        void On(SpeedChange) { ++calls; }
    } stray;
    // The stray joins the channel beside the character's own handlers. Switching on must clear the
    // channel before registering again; in the reverse order the character would drop its own
    // handler and miss the 0.3 boost.
    OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind<&Stray::On>(&stray));
    rig.character->SetActive(false);
    rig.character->SetActive(true);
    OnSpeedChangedEvent::Invoke(true, 0.3f);
    EXPECT_EQ(stray.calls, 0);
    EXPECT_TRUE(rig.move->isMaxBoostApplied);
    EXPECT_FLOAT_EQ(rig.move->maxBoostValue, 0.3f);
}

TEST(CharacterMovmentTest, TheCharacterSwitchedOnLastHearsTheSpeedChannel)
{
    engine::GameObject* rider = nullptr;
    MovementRig rig({}, [&](engine::Scene& s, MovementRig& r) {
        rider = &AddHorseRiderCharacter(s, r.content, *r.playerData);
    });
    MoveState_Base* riderMove = rider->GetComponent<CharacterMovment>()->moveState;

    rig.character->SetActive(false);  // the stable swaps the hunter for the rider
    rider->SetActive(true);
    // The target sent on enabling is thrown away, so the check is on the later one: two steps
    // cover the rider's first frame and the frame after it.
    rig.camera.targets.clear();
    rig.Step(2);
    EXPECT_EQ(rig.camera.targets.front(), &rider->transform());

    OnSpeedChangedEvent::Invoke(true, 0.3f);
    EXPECT_TRUE(riderMove->isMaxBoostApplied);
    EXPECT_FALSE(rig.move->isMaxBoostApplied);
}

TEST(CharacterMovmentTest, ADestroyedCharacterLeavesNoHandlerOnTheSpeedChannel)
{
    MovementRig rig;
    // The channel outlives the character, so it can be read after the destruction. Both
    // registrations have to go: removing just one of the duplicates would leave a handler bound to
    // a destroyed object.
    auto& channel = GameEventsManager::ChannelOf(&GameEventsManager::onSpeedChangedEvent);
    EXPECT_EQ(channel.listener.size(), 2u) << "registered on enable and again on the first frame";
    rig.app.activeScene().Destroy(*rig.character);
    rig.Step();
    EXPECT_TRUE(channel.listener.empty());
}
