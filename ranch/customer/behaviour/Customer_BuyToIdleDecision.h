#pragma once
// Done shopping while the pasture cannot fill the order: the customer waits there, idle.
#include "core/agent/Decisions.h"

class Customer_BuyToIdleDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
