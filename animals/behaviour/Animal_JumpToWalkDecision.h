#pragma once
// True once the jump has landed or was cancelled for want of a landing point.
#include "core/agent/Decisions.h"

class Animal_JumpToWalkDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
