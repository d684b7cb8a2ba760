#pragma once
// A customer given its standing point walks there, unless it has been at the pasture already.
#include "core/agent/Decisions.h"

class Customer_IdleToEnterDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
