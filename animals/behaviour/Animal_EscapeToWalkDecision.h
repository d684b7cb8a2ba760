#pragma once
// True once the animal has left the hunter's view cone.
#include "core/agent/Decisions.h"

class Animal_EscapeToWalkDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
