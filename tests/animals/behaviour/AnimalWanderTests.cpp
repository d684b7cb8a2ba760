// Idle and walk: the idle period and its chance draw, walk destinations within range, the walk
// timer's one request, and the first destination after a jump or a cancelled one.
#include <gtest/gtest.h>

#include <vector>

#include "animals/behaviour/Animal_IdleAction.h"
#include "animals/behaviour/Animal_IdleToWalkDecision.h"
#include "animals/behaviour/Animal_WalkAction.h"
#include "animals/behaviour/Animal_WalkToIdleDecision.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

// One destination request as the handler received it. The fields follow the handler's parameter
// order, which the brace initialisation in SetUp relies on.
struct Pick {
    Vector3 origin;
    float radius, minDistance;
};

struct WanderTest : AnimalBehaviourTest {
    std::vector<Pick> picks;

    // The base setup has to run first, because it creates the agent whose values are changed here.
    void SetUp() override
    {
        AnimalBehaviourTest::SetUp();
        values().setIdleRandomDestination = [this](const Vector3& o, float r, float m) {
            picks.push_back({o, r, m});
            // Answers with a point exactly r away along +z, so the length of a walk is known from
            // the radius drawn.
            values().walkDes = o + Vector3(0.0f, 0.0f, r);
        };
        values().walkRange = {3.0f, 5.0f};
        values().offDisWalkRange = 1.5f;
    }
};

// Equal ends pin the period to 0.5 s, so the check at 0.45 s must refuse and the one at 0.55 s
// must agree.
TEST_F(WanderTest, IdleEndsAtTheFirstStepAfterThePeriodWhenTheChanceIsAtTheRangeMinimum)
{
    Animal_IdleToWalkDecision decision;
    data->idleStateSafeTimeRange = {0.5f, 0.5f};
    data->idleToWalkChanceRange = {0.2f, 0.9f};
    data->idleToWalkChance = 0.2f;  // every draw passes (equality too)
    decision.OnStateEnter(*agent);
    Run(0.45);
    EXPECT_FALSE(decision.Decide(*agent));
    Run(0.1);
    EXPECT_TRUE(decision.Decide(*agent));
    values().isWaitingInLine = true;  // in line with its customer: never walks off
    EXPECT_FALSE(decision.Decide(*agent));
}

// Draws reach 0.5 at most and 0.6 is needed. The period is zero, so the chance alone holds the
// animal back, and 50 tries make a lucky single draw unlikely to hide a mistake.
TEST_F(WanderTest, AChanceAboveTheRangeKeepsTheAnimalIdle)
{
    Animal_IdleToWalkDecision decision;
    data->idleStateSafeTimeRange = {0.0f, 0.0f};
    data->idleToWalkChanceRange = {0.0f, 0.5f};
    data->idleToWalkChance = 0.6f;
    decision.OnStateEnter(*agent);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(decision.Decide(*agent));
}

// The idle exit has to hand turning back to the agent, or the following walk would slide without
// facing its path.
TEST_F(WanderTest, IdleStopsTurningAndWalkingTurnsAgain)
{
    Animal_IdleAction idle;
    idle.OnStateEnter(*agent);
    EXPECT_FALSE(agent->navMeshAgent->updateRotation);
    EXPECT_FALSE(agent->myAnimator->GetBool("IsWalking"));
    idle.OnStateExit(*agent);
    EXPECT_TRUE(agent->navMeshAgent->updateRotation);
}

TEST_F(WanderTest, WalkPicksWithinTheWalkRangeFromTheAnimal)
{
    Animal_WalkAction walk;
    body().SetPosition({2.0f, 0.0f, 1.0f});
    app.Frame(1.0 / 60.0);
    values().hasJumpedCancelled = true;  // a cancelled jump: the next walk picks normally and clears it
    for (int i = 0; i < 20; ++i) walk.SetRandomPos(*agent);
    for (const Pick& p : picks) {
        EXPECT_NEAR(p.origin.x, 2.0f, 1e-3f);
        EXPECT_NEAR(p.origin.z, 1.0f, 1e-3f);
        EXPECT_GE(p.radius, 3.0f);
        EXPECT_LE(p.radius, 5.0f);
        EXPECT_EQ(p.minDistance, 1.5f);
    }
    EXPECT_FALSE(values().hasJumpedCancelled);
    EXPECT_FALSE(values().shouldChooseAnotherDes);
}

// The search centre is pushed ahead of the landing by the drawn distance: 5 + 2 · 1 gives x = 7
// along the facing, while z stays 5. The same 2 serves as the radius, and the minimum distance
// drops to 0.
TEST_F(WanderTest, TheFirstPickAfterALandingLiesAheadFromWhereTheAnimalLanded)
{
    Animal_WalkAction walk;
    data->afterJumpWalkRange = {2.0f, 2.0f};
    // As in a flight, the body moves without the agent. Finding the agent near (5, 5) later
    // therefore shows that picking the destination also moved it there.
    agent->navMeshAgent->updatePosition = false;
    body().SetPosition({5.0f, 0.0f, 5.0f});  // moved by the jump, not by the agent
    body().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));  // facing +x
    values().hasJumpedFinished = true;
    walk.SetRandomPos(*agent);
    EXPECT_FALSE(values().hasJumpedFinished);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_NEAR(picks[0].origin.x, 7.0f, 1e-3f);
    EXPECT_NEAR(picks[0].origin.z, 5.0f, 1e-3f);
    EXPECT_EQ(picks[0].radius, 2.0f);
    EXPECT_EQ(picks[0].minDistance, 0.0f);
    EXPECT_NEAR(agent->navMeshAgent->nextPosition().x, 5.0f, 0.2f) << "the agent was warped to the landing";
    EXPECT_NEAR(agent->navMeshAgent->nextPosition().z, 5.0f, 0.2f);
}

// Entry and Act both reach for the handler, so both have to cope with an empty one.
TEST_F(WanderTest, WithoutADestinationHandlerNothingIsPicked)
{
    Animal_WalkAction walk;
    values().setIdleRandomDestination = nullptr;  // a caught animal
    walk.OnStateEnter(*agent);
    walk.Act(*agent);
    EXPECT_TRUE(picks.empty());
}

// At 0.5 a second the animal covers about 0.3 of its 15 in this loop, so it cannot arrive. The
// timer runs out near 0.5 s, the decision raises the request without leaving the walk, and the
// timer starts over.
TEST_F(WanderTest, AWalkThatHasNotArrivedAsksOnceForANewDestinationThenTheTimerRestarts)
{
    Animal_WalkAction walk;
    Animal_WalkToIdleDecision decision;
    data->maxWalkStateTime = 0.5f;
    data->animalWalkSpeed = 0.5f;  // far too slow to arrive in time
    values().walkRange = {15.0f, 15.0f};
    walk.OnStateEnter(*agent);
    decision.OnStateEnter(*agent);
    // Kept as a plain number because the restart changes the timer's start time. The later check
    // uses 0.45 in place of 0.5 to leave room for step rounding.
    const float started = values().walkTimer->unScaledStartedTime;
    ASSERT_EQ(picks.size(), 1u);
    int requests = 0;
    for (int step = 0; step < 30; ++step) {  // 0.6 s of physics steps
        app.Frame(0.02);
        walk.Act(*agent);
        // Read after Act, which may just have served a request, so what gets counted is a change
        // from false to true made by the decision itself.
        const bool before = values().shouldChooseAnotherDes;
        EXPECT_FALSE(decision.Decide(*agent));
        if (!before && values().shouldChooseAnotherDes) ++requests;
    }
    EXPECT_EQ(requests, 1);
    EXPECT_GT(values().walkTimer->unScaledStartedTime, started + 0.45f);
    EXPECT_FALSE(values().walkTimer->IsTimerElapseCompleted());
    // Serves a request that might have come on the loop's last step. If Act inside the loop has
    // already served it, this call adds no pick.
    walk.Act(*agent);
    EXPECT_EQ(picks.size(), 2u) << "the walk action honours the request at its next step";
}

// Pins the draw to 0.5. A chance of 0.5 is met by equality and the animal rests; 0.6 is not met,
// so it stays walking and asks for another destination.
TEST_F(WanderTest, AnArrivedAnimalRestsOrWalksOnByTheDraw)
{
    Animal_WalkToIdleDecision decision;
    data->walkToIdleStateChanceRange = {0.5f, 0.5f};
    struct Case {
        float chance;
        bool rests;
    } cases[] = {{0.5f, true}, {0.6f, false}};
    for (const Case& c : cases) {
        data->walkToIdleStateChance = c.chance;
        values().shouldChooseAnotherDes = false;
        decision.OnStateEnter(*agent);  // no path: the agent counts as arrived
        EXPECT_EQ(decision.Decide(*agent), c.rests) << c.chance;
        EXPECT_EQ(values().shouldChooseAnotherDes, !c.rests);
    }
}

}  // namespace
