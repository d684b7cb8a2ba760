// Jumps across a link and from a jump point, the catch countdown, and the state graph.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "animals/behaviour/Animal_EscapeToCatchDecision.h"
#include "animals/behaviour/Animal_JumpAction.h"
#include "animals/behaviour/Animal_WalkAction.h"
#include "content/AnimalBehaviourContent.h"
#include "core/agent/State.h"
#include "hunting/feedback/AnimalsHP.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

// Two pieces of wild-hunt ground, x < 0 and x > 3, joined by a link across the gully.
struct JumpTest : AnimalBehaviourTest {
    // Drops the regions already in the description, so nothing but these two pieces and the link
    // can carry the animal. The ground ends at x = 0 and starts again at x = 3, which means a path
    // to the far side has to use the link.
    void BuildGround(engine::NavMeshDescription& d) override
    {
        d.regions.clear();
        d.regions.push_back({.min = {-10.0f, -5.0f}, .max = {0.0f, 5.0f}, .area = kWildHuntAreaIndex});
        d.regions.push_back({.min = {3.0f, -5.0f}, .max = {13.0f, 5.0f}, .area = kWildHuntAreaIndex});
        // Both ends sit 0.2 inside their piece of ground, so the flight is 3.4 long although the
        // gap itself is 3.
        d.links.push_back({.start = {-0.2f, 0.0f, 0.0f}, .end = {3.2f, 0.0f, 0.0f}});
    }
    // Sets up an animal that walks on the agent and flies on the jump action. The area mask needs
    // the jump area as well as the ground, or no path would cross the gully.
    void Build(engine::Scene&) override
    {
        agent->transform().SetPosition({-3.0f, 0.0f, 0.0f});
        agent->navMeshAgent->areaMask = AreaMask(NavMeshAreas::WildHunt | NavMeshAreas::Jump);
        // The agent has to wait at the link's start and report that it is on it. Left to traverse
        // by itself, it would carry the animal over before a jump could begin.
        agent->navMeshAgent->autoTraverseOffMeshLink = false;
        // Positions reported during the flight go straight onto the transform, and that is what
        // the tests read back as the body's position.
        agent->animalValues->onAnimalJumpingUpdate = [this](const Vector3& p) { agent->transform().SetPosition(p); };
        data->jumpTime = 0.4f;
        // With a straight curve the share of the flight done equals the share of jumpTime spent,
        // so positions in mid-air can be worked out by hand.
        data->jumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
};

// Drives the action by hand, without the state graph: enter on the link, face, fly, land, exit.
// The start and end are taken from the link, not from jumpDirection, which this test leaves unset.
TEST_F(JumpTest, AJumpOnALinkFliesFromItsStartToItsEndAndLands)
{
    Animal_JumpAction jump;
    agent->navMeshAgent->SetDestination({8.0f, 0.0f, 0.0f});
    // Caps the walk at 300 frames, 5 s, so an animal that fails to reach the link fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 300 && !agent->navMeshAgent->isOnOffMeshLink(); ++i) app.Frame(1.0 / 60.0);
    ASSERT_TRUE(agent->navMeshAgent->isOnOffMeshLink());
    jump.OnStateEnter(*agent);
    // While the flight owns the transform the agent must neither walk nor write its own position,
    // or the two would fight over the body. The exit has to give both back, as the last two checks
    // show.
    EXPECT_TRUE(agent->navMeshAgent->isStopped);
    EXPECT_FALSE(agent->navMeshAgent->updatePosition);
    EXPECT_NEAR(values().startJumpPos.x, -0.2f, 0.2f);
    EXPECT_NEAR(values().endJumpPos.x, 3.2f, 0.2f);
    EXPECT_TRUE(agent->myAnimator->GetBool("Jump"));
    jump.Act(*agent);
    EXPECT_NEAR(body().forward().x, 1.0f, 1e-3f) << "faces along the jump";
    // Half of the 0.4 s flight: -0.2 + 0.5 · 3.4 puts the body near x = 1.5, over the gully and
    // not yet landed. The next 0.3 s brings the total to 0.5 s, past the landing.
    Run(0.2);
    EXPECT_FALSE(values().hasJumpedFinished);
    EXPECT_GT(body().position().x, 0.0f);
    Run(0.3);
    EXPECT_TRUE(values().hasJumpedFinished);
    EXPECT_NEAR(body().position().x, values().endJumpPos.x, 1e-3f);
    jump.OnStateExit(*agent);
    EXPECT_FALSE(agent->navMeshAgent->isStopped);
    EXPECT_TRUE(agent->navMeshAgent->updatePosition);
}

// Off a link, the landing point is the body's position plus jumpDirection times nonLinkJumpM, and
// it counts only if ground is found near it. From -3, a length of 6.5 gives 3.5, inside the far
// piece, while 4.5 gives 1.5, which is 1.5 from both edges and so outside a search of 1.
TEST_F(JumpTest, AJumpPointJumpLandsOnWildHuntGroundOrIsCancelled)
{
    Animal_JumpAction jump;
    struct Case {
        float length;  // from x = -3 along +x
        bool lands;
    } cases[] = {
        {6.5f, true},   // x = 3.5, on the far ground
        {4.5f, false},  // x = 1.5, the gully's middle: nothing within 1
    };
    for (const Case& c : cases) {
        body().SetPosition({-3.0f, 0.0f, 0.0f});
        data->nonLinkJumpM = c.length;
        values().jumpDirection = {1, 0, 0};
        // Both marks are cleared before a case. The first case sets the Jump trigger, and a
        // leftover one would make the cancelled jump look animated.
        values().hasJumpedCancelled = false;
        agent->myAnimator->ResetTrigger("Jump");
        jump.OnStateEnter(*agent);
        EXPECT_EQ(values().hasJumpedCancelled, !c.lands) << c.length;
        EXPECT_EQ(agent->myAnimator->GetBool("Jump"), c.lands) << "no animation for a cancelled jump";
        if (c.lands) {
            EXPECT_NEAR(values().endJumpPos.x, 3.5f, 0.3f);
        }
        // Outlasts the 0.4 s flight, so no tween is still moving the body when the next case puts
        // it back at -3.
        Run(0.5);
    }
    // Filled with nines beforehand, so the zero afterwards proves that a failed search writes the
    // output and does not just leave it alone.
    Vector3 pos{9, 9, 9};
    EXPECT_FALSE(jump.SamplePos(*agent, {1.5f, 0.0f, 0.0f}, 1.0f, pos));
    EXPECT_EQ(pos, Vector3::zero());
}

// A cancelled jump leaves the animal where it was, so its next walk keeps the ordinary minimum
// distance of 1.5, unlike the walk after a landing, which asks for 0. Entering the walk also uses
// up the flag.
TEST_F(JumpTest, CancelledJumpThenWalkPicksANormalDestination)
{
    std::vector<float> minimums;
    values().setIdleRandomDestination = [&](const Vector3&, float, float m) { minimums.push_back(m); };
    values().offDisWalkRange = 1.5f;
    values().hasJumpedCancelled = true;
    Animal_WalkAction().OnStateEnter(*agent);
    ASSERT_EQ(minimums.size(), 1u);
    EXPECT_EQ(minimums[0], 1.5f);
    EXPECT_FALSE(values().hasJumpedCancelled);
}

// Runs the same crossing through the real graph, with decisions choosing the states. The handler
// answers each request with x = 8, so the first walk has to meet the link and the second has to go
// on from the landing.
TEST_F(JumpTest, TheGraphWalksOntoTheLinkJumpsAndWalksOnFromTheLanding)
{
    std::vector<float> minimums;
    values().setIdleRandomDestination = [&](const Vector3&, float, float m) {
        minimums.push_back(m);
        values().walkDes = {8.0f, 0.0f, 0.0f};
    };
    values().walkRange = {4.0f, 4.0f};
    values().offDisWalkRange = 1.0f;
    data->afterJumpWalkRange = {2.0f, 2.0f};
    const AnimalStateGraph graph = CreateAnimalStateGraph(app.assets());
    agent->initialState = graph.walkState;
    // The initial and remain states must be in place before SetStateOnStart and StartBehaviour,
    // which begin running the graph.
    agent->remainState = graph.remainState;
    agent->SetStateOnStart();
    agent->StartBehaviour();
    for (int i = 0; i < 300 && agent->currentState != graph.jumpState; ++i) app.Frame(1.0 / 60.0);
    ASSERT_EQ(agent->currentState, graph.jumpState);
    EXPECT_LT(body().position().x, 0.5f) << "waited at the link's start";
    // 60 frames are 1 s, ample for a 0.4 s flight and the change back to walking.
    for (int i = 0; i < 60 && agent->currentState != graph.walkState; ++i) app.Frame(1.0 / 60.0);
    ASSERT_EQ(agent->currentState, graph.walkState);
    EXPECT_GT(body().position().x, 3.0f) << "landed on the far side";
    EXPECT_FALSE(values().hasJumpedFinished) << "the walk consumed the landing";
    ASSERT_EQ(minimums.size(), 2u);
    EXPECT_EQ(minimums[1], 0.0f) << "the first pick after a landing has no minimum distance";
    Run(0.5);
    EXPECT_GT(body().position().x, 3.0f) << "walks on from the landing, not back over the gully";
}

// Counts catches and lost countdowns through the two hooks. Some tests call the decision directly
// through Step, others let the graph run it.
struct CatchTest : AnimalBehaviourTest {
    Animal_EscapeToCatchDecision decision;
    int caught = 0;
    int escapedBars = 0;
    AnimalsHP* bar = nullptr;

    void Build(engine::Scene& s) override
    {
        bar = &s.CreateObject("bar").AddComponent<AnimalsHP>();
        bar->onAnimalEscaped = [this] { ++escapedBars; };
        // The count goes up before the hook is emptied, because clearing it can destroy the
        // closure that is still running. Once emptied, it cannot count a second catch.
        agent->animalValues->onAnimalCought = [this] {
            ++caught;
            agent->animalValues->onAnimalCought = nullptr;  // the catch empties its own hook
        };
        data->catchTime = 0.5f;
    }
    // Time moves on first and the decision is asked second, so the answer belongs to the end of
    // the 0.02 s frame.
    bool Step()
    {
        app.Frame(0.02);
        return decision.Decide(*agent);
    }
};

TEST_F(CatchTest, TheCatchNeedsCatchTimeOfUnbrokenTargeting)
{
    values().isInTargetedByHunter = true;
    decision.OnStateEnter(*agent);
    ASSERT_TRUE(values().catchTimer.has_value());
    // Counts the steps answered with false. 0.5 s is 25 steps of 0.02 s, so 24 refusals come
    // before the true one; the tolerance of 1 allows for rounding in the summed time.
    int steps = 0;
    while (steps < 40 && !Step()) ++steps;
    EXPECT_NEAR(steps, 24, 1) << "true at the step 0.5 s in";
    decision.OnStateEnter(*agent);  // a fresh escape, targeted from its start
    values().myHP = bar;            // the bar the countdown shows (no HUD in this scene)
    // Losing the target for a single step is enough to drop the timer, report the escape to the
    // bar and let go of the bar.
    values().isInTargetedByHunter = false;  // a one-step break
    EXPECT_FALSE(Step());
    EXPECT_FALSE(values().catchTimer.has_value());
    EXPECT_EQ(escapedBars, 1);
    EXPECT_EQ(values().myHP, nullptr);
    values().isInTargetedByHunter = true;
    steps = 0;
    while (steps < 40 && !Step()) ++steps;
    // A countdown kept from the entry would have had one step behind it and given 23 refusals
    // here, so 24 or more shows that it began again.
    EXPECT_GE(steps, 24) << "the countdown started over";
    decision.OnStateExit(*agent);
    EXPECT_EQ(caught, 1);
    EXPECT_FALSE(values().isInTargetedByHunter);
    EXPECT_FALSE(values().catchTimer.has_value());
}

// One step covers 0.02 s of the 0.5 s needed. Exit must then tell an unfinished countdown from a
// finished one, yet drop the targeting flag in both cases.
TEST_F(CatchTest, LeavingBeforeTheCountdownEndsCatchesNothing)
{
    values().isInTargetedByHunter = true;
    decision.OnStateEnter(*agent);
    Step();
    decision.OnStateExit(*agent);
    EXPECT_EQ(caught, 0);
    EXPECT_FALSE(values().isInTargetedByHunter);
}

TEST_F(CatchTest, TheGraphCarriesAnEscapingAnimalToTheCatch)
{
    const AnimalStateGraph graph = CreateAnimalStateGraph(app.assets());
    // Asking again with the same assets hands back the same state objects, which is why states can
    // be compared by pointer here.
    EXPECT_EQ(CreateAnimalStateGraph(app.assets()).escapeState, graph.escapeState) << "made once";
    agent->initialState = graph.initialState;
    agent->remainState = graph.remainState;
    // Idling cannot run out within this test, so leaving idle has to come from the hunter's field.
    data->idleStateSafeTimeRange = {100.0f, 100.0f};
    agent->SetStateOnStart();
    agent->StartBehaviour();
    EXPECT_EQ(agent->currentState, graph.idleState);
    values().isInHunterField = true;
    app.Frame(0.02);
    EXPECT_EQ(agent->currentState, graph.escapeState);
    values().isInTargetedByHunter = true;
    Run(0.6);
    EXPECT_EQ(agent->currentState, graph.catchState);
    EXPECT_EQ(caught, 1);
}

// Compares transitions by index, so their order is checked along with decisions and targets. A
// decision that says no must lead to the remain state.
TEST_F(CatchTest, StateTableFollowsTheDesign)
{
    const AnimalStateGraph g = CreateAnimalStateGraph(app.assets());
    struct Case {
        State* state;
        std::vector<std::pair<const char*, State*>> transitions;
    } cases[] = {
        {g.nullState, {{"Animal_NullToIdle", g.idleState}}},
        {g.idleState,
         {{"Animal_IdleToWalkDecision", g.walkState},
          {"Animal_ToEscapeDecision", g.escapeState},
          {"Animal_IdleToFollowDecision", g.followCustomerState}}},
        {g.walkState,
         {{"Animal_WalkToIdleDecision", g.idleState},
          {"Animal_ToJumpDecision", g.jumpState},
          {"Animal_ToEscapeDecision", g.escapeState},
          {"Animal_WalkToFollowDecision", g.followCustomerState}}},
        {g.jumpState, {{"Animal_JumpToWalkDecision", g.walkState}}},
        {g.escapeState,
         {{"Animal_ToJumpDecision", g.jumpState},
          {"Animal_EscapeToWalkDecision", g.walkState},
          {"Animal_EscapeToCatchDecision", g.catchState}}},
        {g.catchState, {}},
        {g.followCustomerState, {{"Animal_FollowCusTomerToIdleDecision", g.idleState}}},
    };
    for (const Case& c : cases) {
        // Has to stop the test on a mismatch, since the loop below indexes the state's transitions
        // by the expected count.
        ASSERT_EQ(c.state->transitions.size(), c.transitions.size()) << c.state->name();
        for (std::size_t i = 0; i < c.transitions.size(); ++i) {
            EXPECT_EQ(c.state->transitions[i].decision->name(), c.transitions[i].first) << c.state->name();
            EXPECT_EQ(c.state->transitions[i].trueState, c.transitions[i].second) << c.state->name();
            EXPECT_EQ(c.state->transitions[i].falseState, g.remainState) << c.state->name();
        }
    }
    // The catch state has neither transitions nor actions, so the graph ends there. The null state
    // also does nothing, but it does have a way out to idle.
    EXPECT_TRUE(g.catchState->actions.empty());
    EXPECT_TRUE(g.nullState->actions.empty());
}

}  // namespace
