#pragma once
// A state of the agent machine: its actions run every physics step, then its transitions.
#include <vector>

#include "core/agent/Transitions.h"
#include "engine/assets/Asset.h"

class Actions;
class Agent;

class State : public engine::Asset {
public:
    std::vector<Actions*> actions;
    std::vector<Transitions> transitions;

    void UpdateState(Agent& agent);
    void DoActions(Agent& agent);
    // Every transition is decided and applied, even after an earlier one has switched the agent:
    // a later real target overrides the earlier switch, a later remainState leaves it.
    void CheckTransition(Agent& agent);
    // Actions first, then the transitions' decisions, each in array order.
    void OnStateEnter(Agent& agent);
    void OnStateExit(Agent& agent);
};
