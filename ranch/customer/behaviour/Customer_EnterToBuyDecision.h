#pragma once
// Shopping starts on arriving at the standing point.
#include "core/agent/Decisions.h"

class Customer_EnterToBuyDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
