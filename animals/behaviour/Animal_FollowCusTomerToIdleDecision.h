#pragma once
// A following animal stands idle while its customer waits in the pay line, and, until the
// customer has a place there, whenever it has reached the customer and the customer's pasture
// could not fill the customer's order once more.
#include "core/agent/Decisions.h"

class Animal_FollowCusTomerToIdleDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
