/*
 * Builds the state machine shared by the animals: decision and action assets are made first, then
 * the states, then the transitions that join them by pointer. The result is a struct of pointers
 * into the registry, so it holds no state objects of its own. A repeated call with the same
 * registry skips the building and looks the states up by name, keeping the wiring of the first
 * call.
 */
#include "content/AnimalBehaviourContent.h"

#include "animals/behaviour/Animal_EscapeAction.h"
#include "animals/behaviour/Animal_EscapeToCatchDecision.h"
#include "animals/behaviour/Animal_EscapeToWalkDecision.h"
#include "animals/behaviour/Animal_FollowCusTomerToIdleDecision.h"
#include "animals/behaviour/Animal_FollowCustomerAction.h"
#include "animals/behaviour/Animal_IdleAction.h"
#include "animals/behaviour/Animal_IdleToFollowDecision.h"
#include "animals/behaviour/Animal_IdleToWalkDecision.h"
#include "animals/behaviour/Animal_JumpAction.h"
#include "animals/behaviour/Animal_JumpToWalkDecision.h"
#include "animals/behaviour/Animal_NullToIdle.h"
#include "animals/behaviour/Animal_ToEscapeDecision.h"
#include "animals/behaviour/Animal_ToJumpDecision.h"
#include "animals/behaviour/Animal_WalkAction.h"
#include "animals/behaviour/Animal_WalkToFollowDecision.h"
#include "animals/behaviour/Animal_WalkToIdleDecision.h"
#include "core/agent/State.h"
#include "engine/assets/Assets.h"

namespace {

// Serves both as the target of false branches and as the key that tells whether the graph was
// already built, so the lookup and the creation must use the same name.
constexpr const char* kRemain = "Animal State Remain";

}  // namespace

AnimalStateGraph CreateAnimalStateGraph(engine::Assets& assets)
{
    AnimalStateGraph graph;
    // Finding the marker is taken as proof that the whole graph exists. The names below must match
    // those passed to Create further down: a state renamed in one place only would come back null
    // from the second call on.
    if (State* remain = assets.Find<State>(kRemain)) {
        graph.remainState = remain;
        graph.nullState = assets.Find<State>("Animal State Null");
        graph.idleState = assets.Find<State>("Animal State Idle");
        graph.walkState = assets.Find<State>("Animal State Walk");
        graph.jumpState = assets.Find<State>("Animal State Jump");
        graph.escapeState = assets.Find<State>("Animal State Escape");
        graph.catchState = assets.Find<State>("Animal State Catch");
        graph.followCustomerState = assets.Find<State>("Animal State FollowCustomer");
        // Not an asset of its own but a second pointer to Idle; the building path sets it too, so
        // change both together.
        graph.initialState = graph.idleState;
        return graph;
    }

    // The behaviours: one shared asset each.
    auto& idle = assets.Create<Animal_IdleAction>("Animal_IdleAction");
    // Kept as references because the states store the addresses of these objects; a copy would
    // leave them pointing at a dead local.
    auto& walk = assets.Create<Animal_WalkAction>("Animal_WalkAction");
    auto& jump = assets.Create<Animal_JumpAction>("Animal_JumpAction");
    auto& escape = assets.Create<Animal_EscapeAction>("Animal_EscapeAction");
    auto& nullToIdle = assets.Create<Animal_NullToIdle>("Animal_NullToIdle");
    auto& idleToWalk = assets.Create<Animal_IdleToWalkDecision>("Animal_IdleToWalkDecision");
    auto& walkToIdle = assets.Create<Animal_WalkToIdleDecision>("Animal_WalkToIdleDecision");
    auto& toJump = assets.Create<Animal_ToJumpDecision>("Animal_ToJumpDecision");
    auto& jumpToWalk = assets.Create<Animal_JumpToWalkDecision>("Animal_JumpToWalkDecision");
    // One instance serves both Idle and Walk, as toJump serves both Walk and Escape, so nothing
    // belonging to a single state or animal can be kept in it.
    auto& toEscape = assets.Create<Animal_ToEscapeDecision>("Animal_ToEscapeDecision");
    auto& escapeToWalk = assets.Create<Animal_EscapeToWalkDecision>("Animal_EscapeToWalkDecision");
    auto& escapeToCatch = assets.Create<Animal_EscapeToCatchDecision>("Animal_EscapeToCatchDecision");
    auto& follow = assets.Create<Animal_FollowCustomerAction>("Animal_FollowCustomerAction");
    auto& idleToFollow = assets.Create<Animal_IdleToFollowDecision>("Animal_IdleToFollowDecision");
    auto& walkToFollow = assets.Create<Animal_WalkToFollowDecision>("Animal_WalkToFollowDecision");
    auto& followToIdle = assets.Create<Animal_FollowCusTomerToIdleDecision>("Animal_FollowCusTomerToIdleDecision");

    // The states; every false branch stays.
    State* remain = &assets.Create<State>(kRemain);
    graph.remainState = remain;
    // All states are created before any wiring, since the transitions form cycles (Idle to Walk
    // and back) and need both ends to exist.
    graph.nullState = &assets.Create<State>("Animal State Null");
    graph.idleState = &assets.Create<State>("Animal State Idle");
    graph.walkState = &assets.Create<State>("Animal State Walk");
    graph.jumpState = &assets.Create<State>("Animal State Jump");
    graph.escapeState = &assets.Create<State>("Animal State Escape");
    graph.catchState = &assets.Create<State>("Animal State Catch");
    graph.followCustomerState = &assets.Create<State>("Animal State FollowCustomer");

    // Each entry reads: decision, state when true, state when false. No transition in this graph
    // leads into Null.
    graph.nullState->transitions = {{&nullToIdle, graph.idleState, remain}};

    graph.idleState->actions = {&idle};
    graph.idleState->transitions = {{&idleToWalk, graph.walkState, remain},
                                    {&toEscape, graph.escapeState, remain},
                                    {&idleToFollow, graph.followCustomerState, remain}};

    graph.walkState->actions = {&walk};
    graph.walkState->transitions = {{&walkToIdle, graph.idleState, remain},
                                    {&toJump, graph.jumpState, remain},
                                    {&toEscape, graph.escapeState, remain},
                                    {&walkToFollow, graph.followCustomerState, remain}};

    graph.jumpState->actions = {&jump};
    // Walk is the only way out, even for a jump begun in Escape: such an animal goes Escape, Jump,
    // Walk, and flees again only once toEscape holds in Walk.
    graph.jumpState->transitions = {{&jumpToWalk, graph.walkState, remain}};

    graph.escapeState->actions = {&escape};
    // Catch gets neither actions nor transitions, so once escapeToCatch holds, nothing in this
    // graph moves the animal on.
    graph.escapeState->transitions = {{&toJump, graph.jumpState, remain},
                                      {&escapeToWalk, graph.walkState, remain},
                                      {&escapeToCatch, graph.catchState, remain}};

    graph.followCustomerState->actions = {&follow};
    graph.followCustomerState->transitions = {{&followToIdle, graph.idleState, remain}};

    // Wild and pasture animals only run once placed, so both start idle.
    graph.initialState = graph.idleState;
    return graph;
}
