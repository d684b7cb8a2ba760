#pragma once
// A bought animal that is walking starts following its customer at once.
#include "core/agent/Decisions.h"

class Animal_WalkToFollowDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
