#pragma once
// Idle ends after a random idle period, then by a chance draw repeated every step; never while the
// animal waits in line.
#include "core/agent/Decisions.h"

class Animal_IdleToWalkDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
