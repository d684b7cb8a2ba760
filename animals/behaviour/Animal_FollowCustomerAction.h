#pragma once
// Following the customer who bought the animal: it heads for a spot behind the customer, 1 unit
// at first; once within reach of the customer (a squared distance of 1.5, in 3D) it has reached
// it and keeps the kind's following distance from then on. All animals of one customer aim at
// the same spot.
#include "core/agent/Actions.h"

class Animal_FollowCustomerAction : public Actions {
public:
    static constexpr float kReachedCustomerSqrDistance = 1.5f;

    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;
};
