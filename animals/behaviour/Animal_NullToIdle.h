#pragma once
// The holding state of an animal not yet placed: true once it has entered its pasture.
#include "core/agent/Decisions.h"

class Animal_NullToIdle : public Decisions {
public:
    using Decisions::Decisions;

    void OnStateEnter(Agent& agent) override;
    bool Decide(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
};
