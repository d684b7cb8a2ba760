#pragma once
// Buying and going to the pay line. On entering, the customer takes its order's animals from the
// pasture (unless it comes back from its place in the line) and binds them to itself; it then
// waits at the pasture until every animal has reached it and a place is free while no cash is
// being stacked, takes the lowest free place and walks there, moving up whenever a lower place
// frees on the way.
#include "core/agent/Actions.h"

class Customer_PayOutAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;

private:
    // Whether to steer to the place this step; takes the place when the moment has come.
    bool IsAnimalReachedMe(Agent& agent);
    bool IsThereFreeLinePosAheadOfMine(Agent& agent);
};
