#pragma once
// The catch countdown: the animal must stay targeted for catchTime without a break (a break empties
// the timer and hides the catch bar). Leaving the escape state with a completed countdown catches
// the animal.
#include "core/agent/Decisions.h"

class Animal_EscapeToCatchDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
