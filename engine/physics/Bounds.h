/*
 * Holds a box as its lower and upper corner and offers the overlap, union and growth operations
 * that BoundsTree builds on. The functions return new values and leave the box as it is. They
 * expect min to be no greater than max on each axis and do not check or reorder the corners.
 */
#pragma once
// An axis-aligned box in world space, given by its two corners. Touching boxes intersect.
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 min;
    Vector3 max;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& min_, const Vector3& max_) : min(min_), max(max_) {}
    // extents is half the size: center 5 with extent 2 on an axis spans 3 to 7.
    static constexpr Bounds FromCenterExtents(const Vector3& center, const Vector3& extents) {
        return {center - extents, center + extents};
    }

    constexpr Vector3 center() const { return (min + max) * 0.5f; }
    constexpr Vector3 extents() const { return (max - min) * 0.5f; }  // half the size
    constexpr Vector3 size() const { return max - min; }

    constexpr bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Shared faces count as inside, so a box contains itself.
    constexpr bool Contains(const Bounds& b) const {
        return b.min.x >= min.x && b.min.y >= min.y && b.min.z >= min.z && b.max.x <= max.x && b.max.y <= max.y &&
               b.max.z <= max.z;
    }
    constexpr bool Intersects(const Bounds& b) const {
        return min.x <= b.max.x && max.x >= b.min.x && min.y <= b.max.y && max.y >= b.min.y && min.z <= b.max.z &&
               max.z >= b.min.z;
    }
    static constexpr Bounds Union(const Bounds& a, const Bounds& b) {
        return {Vector3::Min(a.min, b.min), Vector3::Max(a.max, b.max)};
    }
    // Grows both sides, so each axis gets longer by twice the margin.
    constexpr Bounds Expanded(float margin) const {
        return {min - Vector3(margin, margin, margin), max + Vector3(margin, margin, margin)};
    }
    // Half the surface area: the cost measure of the broad phase's tree.
    constexpr float HalfArea() const {
        // A box of 1 by 2 by 3 gives 2 + 6 + 3 = 11. A flat box still has a cost through its one
        // remaining face.
        const Vector3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
};

}  // namespace engine
