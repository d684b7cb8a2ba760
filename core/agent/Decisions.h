#pragma once
// A test a state's transition makes each step. Shared like Actions: no per-actor fields.
#include "engine/assets/Asset.h"

class Agent;

class Decisions : public engine::Asset {
public:
    virtual void OnStateEnter(Agent& agent) = 0;
    virtual bool Decide(Agent& agent) = 0;
    virtual void OnStateExit(Agent& agent) = 0;
};
