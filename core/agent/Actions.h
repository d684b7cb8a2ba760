#pragma once
// One thing a state does. Shared by every agent in that state, so it keeps nothing of its own:
// per-actor values live on the agent's blackboards.
#include "engine/assets/Asset.h"

class Agent;

class Actions : public engine::Asset {
public:
    virtual void OnStateEnter(Agent& agent) = 0;
    virtual void OnStateExit(Agent& agent) = 0;
    virtual void Act(Agent& agent) = 0;
};
