#pragma once
// Done shopping and the pasture can fill the order: the customer buys.
#include "core/agent/Decisions.h"

class Customer_BuyToPayOutDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
