#pragma once
// The pointing hand a page shows over the button the tutorial wants pressed. Pooled: it goes
// back to its pool when deactivated.
#include "core/pool/PooledMonobehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class HandTutorial : public PooledMonobehaviour {
public:
    // An active copy of the template, parented under parent with its world position kept.
    static HandTutorial* Create(HandTutorial& prefab, engine::Transform& parent);

    void SetInPosition(const engine::Vector3& position);  // world position
};
