#pragma once
// Walking from the spawn point to the customer's standing point at its pasture.
#include "core/agent/Actions.h"

class Customer_EnterMarketAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;
};
