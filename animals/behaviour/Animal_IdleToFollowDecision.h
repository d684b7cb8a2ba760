#pragma once
// An idle animal that has reached its customer follows again when the customer has a place in the
// pay line (and is not waiting in it), or while the customer's pasture could fill its order once
// more. Before reaching its customer an idle animal starts walking first.
#include "core/agent/Decisions.h"

class Animal_IdleToFollowDecision : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
