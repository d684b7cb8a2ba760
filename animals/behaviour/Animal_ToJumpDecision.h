#pragma once
// True on a navigation link, or when the escape chose to jump at a jump point.
#include "core/agent/Decisions.h"

class Animal_ToJumpDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
