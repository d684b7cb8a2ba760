#pragma once
// Standing still. The navigation agent stops turning the animal; an animal waiting in line with its
// customer faces the cashier.
#include "core/agent/Actions.h"

class Animal_IdleAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;
};
