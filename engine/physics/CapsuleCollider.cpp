/*
 * Builds the world capsule as a core segment plus a radius, both sized with the absolute lossy
 * scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape CapsuleCollider::ComputeWorldShape() const
{
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const float sx = std::fabs(s.x);
    const float sy = std::fabs(s.y);
    const float sz = std::fabs(s.z);
    Vector3 localAxis;
    float along = 1.0f;
    float across = 1.0f;
    switch (direction) {
        case Axis::X: localAxis = Vector3::right(); along = sx; across = Mathf::Max(sy, sz); break;
        case Axis::Y: localAxis = Vector3::up(); along = sy; across = Mathf::Max(sx, sz); break;
        case Axis::Z: localAxis = Vector3::forward(); along = sz; across = Mathf::Max(sx, sy); break;
    }
    const float r = std::fabs(radius) * across;
    // The caps count towards the height, so the radius comes off the half length: height 2 and
    // radius 0.5 at scale 1 give 1 - 0.5 = 0.5.
    const float halfSegment = Mathf::Max(0.0f, std::fabs(height) * along * 0.5f - r);
    return WorldShape::Capsule(t.TransformPoint(center), (t.rotation() * localAxis).Normalized(), halfSegment, r);
}

}  // namespace engine
