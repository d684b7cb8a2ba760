/*
 * Turns the object-space centre and size into a world box whose half extents stay non-negative
 * even when the scale mirrors an axis.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape BoxCollider::ComputeWorldShape() const
{
    const Transform& t = transform();
    const Vector3 s = Vector3::Scale(size, t.lossyScale());
    return WorldShape::Box(t.TransformPoint(center), t.rotation(),
                           Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)) * 0.5f);
}

}  // namespace engine
