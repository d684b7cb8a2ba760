#pragma once
// On arrival a chance draw rests the animal or asks for a new destination; a walk that has not
// arrived after maxWalkStateTime asks for one new destination and starts the timer again.
#include "core/agent/Decisions.h"

class Animal_WalkToIdleDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
