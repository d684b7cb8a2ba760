#pragma once
// A sphere shape around `center` (object space). Its radius is scaled by the largest axis of
// the lossy scale, so it stays round.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

protected:
    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine
