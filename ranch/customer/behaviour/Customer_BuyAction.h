#pragma once
// Shopping at the pasture. The shopping counter starts at 1 and rises by one when a shop
// animation ends (the clip's event) and by one on arriving at another standing point; while it
// has not passed the drawn limit, each finished animation sends the customer to the next free
// standing point. With a limit of n the customer plays ceil(n/2) animations and moves floor(n/2)
// times; the decisions let it go, standing, once the counter passes the limit.
#include "core/agent/Actions.h"

class Customer_BuyAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;

    // Starts a shop animation: looking left (-1), idling (0) or looking right (1), drawn evenly.
    void SetBuyAnim(Agent& agent);
};
