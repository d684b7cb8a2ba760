/*
 * Runs a state's shared actions and decisions against whichever agent is passed in.
 */
#include "core/agent/State.h"

#include "core/agent/Actions.h"
#include "core/agent/Agent.h"
#include "core/agent/Decisions.h"

void State::UpdateState(Agent& agent)
{
    DoActions(agent);
    CheckTransition(agent);
}

void State::DoActions(Agent& agent)
{
    for (Actions* action : actions) action->Act(agent);
}

void State::CheckTransition(Agent& agent)
{
    // The loop stays on this state's list after a switch: with two transitions yielding A and then
    // B, the agent enters A, exits it and enters B in one step.
    for (const Transitions& transition : transitions)
        agent.TransitionToState(transition.decision->Decide(agent) ? transition.trueState : transition.falseState);
}

void State::OnStateEnter(Agent& agent)
{
    for (Actions* action : actions) action->OnStateEnter(agent);
    for (const Transitions& transition : transitions) transition.decision->OnStateEnter(agent);
}

void State::OnStateExit(Agent& agent)
{
    for (Actions* action : actions) action->OnStateExit(agent);
    for (const Transitions& transition : transitions) transition.decision->OnStateExit(agent);
}
