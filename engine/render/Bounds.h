/*
 * Keeps a box as centre and half sizes and works out its corners on demand. Both Encapsulate
 * overloads take the corner-wise minimum and maximum and hand them to SetMinMax, which turns
 * corners back into the stored form.
 */
#pragma once
// An axis-aligned box: a centre and the half sizes (extents) along x, y and z.
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{};

    constexpr Bounds() = default;
    // Takes the full size, not the extents: size (2, 4, 6) is stored as (1, 2, 3).
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    constexpr void SetMinMax(const Vector3& lo, const Vector3& hi)
    {
        extents = (hi - lo) * 0.5f;
        // Uses the extents just set: lo 2 and hi 6 give extent 2, then centre 4.
        center = lo + extents;
    }
    constexpr void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    constexpr void Encapsulate(const Bounds& other)
    {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }
    // Points exactly on a face count as inside.
    constexpr bool Contains(const Vector3& p) const
    {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
