// The riding move state: the run flag, and the horse that will not step onto the market floor.
#include <gtest/gtest.h>

#include "core/events/LegacyGameEvent.h"
#include "engine/assets/Assets.h"
#include "player/movement/RiderMoveState.h"
#include "tests/player/movement/MovementRig.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

using namespace movement_test;

namespace {

// Just north of the market edge (z = 10), facing it.
RigOptions AtTheMarketEdge() { return {.rider = true, .start = {0.0f, 0.0f, 10.5f}, .yaw = 180.0f}; }

struct ActionsCounter {
    int raises = 0;
    void On(const LegacyGameEvent::Parameters&) { ++raises; }
};

}  // namespace

TEST(RiderMoveStateTest, TheRunFlagIsOnFromTheDragStartUntilTheStop)
{
    MovementRig rig({.rider = true, .start = {0.0f, 0.0f, 20.0f}});
    EXPECT_FALSE(rig.animator->GetBool("IsRunning"));
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(rig.animator->GetBool("IsRunning"));
    rig.Hold({1.0f, 0.0f}, 1.0f, 5);
    EXPECT_TRUE(rig.animator->GetBool("IsRunning"));
    rig.DragEnd();
    rig.StepUntilStopped();
    EXPECT_FALSE(rig.animator->GetBool("IsRunning"));
}

TEST(RiderMoveStateTest, TheHorseStopsAtTheMarketEdgeWhileTheDragPointsIntoIt)
{
    MovementRig rig(AtTheMarketEdge());
    rig.StartMoving({-1.0f, 0.0f}, 1.0f);  // south, onto the market
    rig.Hold({-1.0f, 0.0f}, 1.0f, 20);
    ExpectNear(rig.Position(), {0.0f, 0.0f, 10.5f}, 1e-6f);
    EXPECT_TRUE(rig.IsInMoveState());
    EXPECT_TRUE(rig.movement->IsMoving());
    EXPECT_FLOAT_EQ(rig.movement->CurrentSpeed(), 5.0f);

    // Pointing along the edge, the look-ahead (ten strides along the drag) falls on the
    // wild-hunt ground: it moves again.
    rig.Hold({0.0f, 1.0f}, 1.0f, 1);
    EXPECT_NE(rig.Position(), Vector3(0.0f, 0.0f, 10.5f));
}

TEST(RiderMoveStateTest, TheHorseMovesAgainAsSoonAsTheDragPointsAway)
{
    MovementRig rig(AtTheMarketEdge());
    rig.StartMoving({-1.0f, 0.0f}, 1.0f);
    rig.Hold({-1.0f, 0.0f}, 1.0f, 5);
    const Vector3 forwardWhileBlocked = rig.Forward();
    ExpectNear(forwardWhileBlocked, {0.0f, 0.0f, -1.0f}, 1e-5f);

    rig.Hold({1.0f, 0.0f}, 1.0f, 60);  // north, back onto the wild-hunt ground
    EXPECT_LE(Vector3::Distance(rig.Forward(), {0.0f, 0.0f, 1.0f}), 0.01f);
    EXPECT_GT(rig.Position().z, 11.0f);
}

TEST(RiderMoveStateTest, TheLookAheadGrowsWithTheSpeed)
{
    // Ten strides ahead: at speed 5 that is 1 m, at 1 (a light drag) 0.2 m.
    const struct {
        float strength;
        bool moves;
    } cases[] = {{1.0f, false}, {0.2f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        MovementRig rig({.rider = true, .start = {0.0f, 0.0f, 10.5f}, .yaw = 180.0f});
        rig.StartMoving({-1.0f, 0.0f}, c.strength);
        rig.Hold({-1.0f, 0.0f}, c.strength, 1);
        EXPECT_EQ(rig.Position() != Vector3(0.0f, 0.0f, 10.5f), c.moves);
    }
}

TEST(RiderMoveStateTest, BlockedStepsKickTheHorseStepOfTheTutorialWhileItIsToDo)
{
    TutorialHelper* horseStep = nullptr;
    ActionsCounter counter;
    MovementRig rig(AtTheMarketEdge(), [&](engine::Scene& s, MovementRig& r) {
        engine::Assets& assets = s.app().assets();
        horseStep = &assets.Create<TutorialHelper>("HorseStep");
        horseStep->saveKey = "Horse";
        horseStep->stepIndex = 0;
        horseStep->thisStepActionsEvent = &assets.Create<LegacyGameEvent>("HorseStepActions");
        horseStep->thisStepActionsEvent->RegisterListener(
            LegacyGameEvent::Listener::Bind<&ActionsCounter::On>(&counter));
        auto& tutorial = s.CreateObject("Tutorial").AddComponent<TutorialManager>();
        tutorial.tutorialKey = "Test";
        tutorial.tutorialSteps = {horseStep};
        r.character->GetComponent<RiderMoveState>()->horseRiderTutorial = horseStep;
    });
    rig.Step(2);  // the manager's own kick at start
    counter.raises = 0;

    rig.StartMoving({-1.0f, 0.0f}, 1.0f);
    rig.Hold({-1.0f, 0.0f}, 1.0f, 3);
    EXPECT_EQ(counter.raises, 3) << "once per blocked step";

    horseStep->SetIsThisAvailable(false);  // the step is done
    rig.Hold({-1.0f, 0.0f}, 1.0f, 3);
    EXPECT_EQ(counter.raises, 3);
}

TEST(RiderMoveStateTest, WithoutATutorialStepTheBlockedHorseJustWaits)
{
    MovementRig rig(AtTheMarketEdge());
    ASSERT_EQ(rig.character->GetComponent<RiderMoveState>()->horseRiderTutorial, nullptr);
    rig.StartMoving({-1.0f, 0.0f}, 1.0f);
    rig.Hold({-1.0f, 0.0f}, 1.0f, 3);
    EXPECT_TRUE(rig.movement->IsMoving());
}
