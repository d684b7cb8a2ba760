#pragma once
// A collider's shape placed in the world, as the physics step last computed it: the narrow
// phase of every query and trigger test works on these.
//   Sphere  center, radius
//   Box     center, rotation, halfExtents (along the box's own axes)
//   Capsule center, axis (unit), halfSegment (half the distance between the two cap centres), radius
// Touching counts as overlapping. A ray that starts strictly inside a shape does not hit it.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {

struct WorldShape {
    enum class Kind { Sphere, Box, Capsule };

    Kind kind = Kind::Sphere;
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
    Vector3 axis{0.0f, 1.0f, 0.0f};
    float halfSegment = 0.0f;
    float radius = 0.0f;

    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    static WorldShape Capsule(const Vector3& center, const Vector3& axis, float halfSegment, float radius);

    Bounds bounds() const;
    // direction must be unit length; distance and normal of the first surface point within
    // maxDistance (which may be infinite).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    bool OverlapsSphere(const Vector3& center, float radius) const;
    bool Overlaps(const WorldShape& other) const;
    // The point of the shape nearest to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
};

}  // namespace engine
