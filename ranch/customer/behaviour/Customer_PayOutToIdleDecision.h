#pragma once
// Arrived at its place in the pay line, the customer stands there idle. Leaving the pay-out
// state hands the payment to the cashier (once), tells the animals to wait in line and turns the
// customer to the cashier.
#include "core/agent/Decisions.h"

class Customer_PayOutToIdleDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
