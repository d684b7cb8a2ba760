#pragma once
// A box shape: `size` along the object's own axes around `center` (object space). It turns with
// the transform and is scaled by its lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

protected:
    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine
