/*
 * Steps the agent's current state on each physics step and switches states, running the old one's
 * exit before the new one's enter.
 */
#include "core/agent/Agent.h"

#include "animals/AnimalValues.h"
#include "core/agent/State.h"
#include "ranch/customer/CustomerValus.h"

Agent::Agent() : customerValus(std::make_unique<CustomerValus>()), animalValues(std::make_unique<AnimalValues>()) {}

// Defined here because unique_ptr needs the complete blackboard types to delete them.
Agent::~Agent() = default;

void Agent::FixedUpdate()
{
    if (isUpdateingStateValid && currentState) currentState->UpdateState(*this);
}

void Agent::SetStateOnStart()
{
    currentState = initialState;
    currentState->OnStateEnter(*this);
}

void Agent::TransitionToState(State* state)
{
    if (state == remainState) return;
    if (currentState) currentState->OnStateExit(*this);
    currentState = state;
    currentState->OnStateEnter(*this);
}
