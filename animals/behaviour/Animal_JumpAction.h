#pragma once
// A jump across a navigation link, or ahead from a jump point met while escaping. The ground
// track is a physics-step tween; the animal lifts itself through onAnimalJumpingUpdate.
#include "core/agent/Actions.h"
#include "engine/math/Vector3.h"

class Animal_JumpAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;

    // Nearest wild-hunt ground within distance of origin; false with pos (0, 0, 0) when none.
    bool SamplePos(Agent& agent, const engine::Vector3& origin, float distance, engine::Vector3& pos) const;
};
