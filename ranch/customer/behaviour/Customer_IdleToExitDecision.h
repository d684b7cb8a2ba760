#pragma once
// Once its cash is stacked the customer leaves.
#include "core/agent/Decisions.h"

class Customer_IdleToExitDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
