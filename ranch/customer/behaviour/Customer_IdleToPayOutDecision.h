#pragma once
// A customer waiting at its pasture buys as soon as the pasture can fill its order. A customer
// waiting in its place in the pay line never goes back; this decision moves it up to a lower
// free place number instead (it keeps standing where it is).
#include "core/agent/Decisions.h"

class Customer_IdleToPayOutDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;

private:
    bool IsThereFreeLinePosAheadOfMine(Agent& agent);
};
