#pragma once
// A capsule shape around `center` (object space): a cylinder of `radius` capped by two half
// spheres, `height` long from tip to tip along the object's own `direction` axis. The height
// is scaled by that axis of the lossy scale, the radius by the larger of the other two; a
// height below twice the radius gives a sphere.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Axis : std::uint8_t { X, Y, Z };

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;

protected:
    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine
