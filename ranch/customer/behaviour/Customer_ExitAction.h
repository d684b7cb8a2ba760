#pragma once
// Leaving: the customer gives its place in the pay line back and walks to the exit, where it and
// its animals go back to their pools.
#include "core/agent/Actions.h"

class Customer_ExitAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;
};
