/*
 * Computes the sphere's world shape: radius 0.5 under a lossy scale of (1, -3, 2) becomes 0.5 * 3
 * = 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape SphereCollider::ComputeWorldShape() const
{
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const float k = Mathf::Max(std::fabs(s.x), Mathf::Max(std::fabs(s.y), std::fabs(s.z)));
    return WorldShape::Sphere(t.TransformPoint(center), std::fabs(radius) * k);
}

}  // namespace engine
