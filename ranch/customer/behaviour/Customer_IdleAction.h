#pragma once
// Standing idle: right after the spawn, while waiting at the pasture for the order, and while
// waiting in a place of the pay line.
#include "core/agent/Actions.h"

class Customer_IdleAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;
};
