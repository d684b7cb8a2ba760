#pragma once
// Walking between reserved walk points on the navigation mesh. Reaching a link does not cross
// it: the agent waits there and the jump state takes over.
#include "core/agent/Actions.h"

class Animal_WalkAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;

    // The first destination after a landing lies around a point ahead of the animal; otherwise
    // one within the animal's walk range.
    void SetRandomPos(Agent& agent);
};
