#pragma once
// True while the animal is in the hunter's view cone and not caught.
#include "core/agent/Decisions.h"

class Animal_ToEscapeDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
