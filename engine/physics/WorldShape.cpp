/*
 * Does the exact geometry for single shapes: bounds, ray hits, overlap tests and nearest points,
 * each chosen by the shape's kind. Spheres and capsules are reduced to a core segment plus a
 * radius, so one segment distance routine serves every round pair. Where a box meets a ray, a
 * point or a round shape, the other side is turned into the box's own space, which leaves an
 * axis-aligned problem at the origin. Nothing is cached between calls: results depend only on the
 * fields and the arguments.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr float kParallel = 1e-8f;  // direction components below this count as parallel to a slab

// Equals the inverse only for a unit quaternion, so a box's rotation must be normalized for the
// box-space tests to hold.
Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Squared distance between segments p1-q1 and p2-q2 (either may be a point).
float SegmentSegmentSqrDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2)
{
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = Vector3::Dot(d1, d1);
    const float e = Vector3::Dot(d2, d2);
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Here a and e are squared lengths, so the 1e-8 limit treats a segment shorter than about
    // 0.0001 as a point. These branches also keep the divisions by a and e away from zero.
    if (a <= kParallel && e <= kParallel) return Vector3::Dot(r, r);
    if (a <= kParallel) {
        t = Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kParallel) {
            s = Clamp01(-c / a);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // Nearest point on the first segment to the second one's infinite line. For parallel
            // segments denom is 0 and any s would serve as a start, so 0 is taken and t is worked
            // out from it.
            s = denom > 0.0f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the nearest point to an end of the second segment, so s has to be
            // solved again for that end; keeping the old s would give too large a distance.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    const Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return Vector3::Dot(gap, gap);
}

// Squared distance from a point to an axis-aligned box at the origin with half extents h.
float PointBoxSqrDistance(const Vector3& p, const Vector3& h)
{
    // How far v lies outside [-half, half]: with half = 1, 3 gives 2, -1.5 gives 0.5 and 0.4 gives
    // 0.
    auto excess = [](float v, float half) {
        if (v > half) return v - half;
        if (v < -half) return -half - v;
        return 0.0f;
    };
    const float dx = excess(p.x, h.x);
    const float dy = excess(p.y, h.y);
    const float dz = excess(p.z, h.z);
    return dx * dx + dy * dy + dz * dz;
}

// Whether the segment a-b (box space) meets the axis-aligned box at the origin with half extents h.
bool SegmentTouchesBox(const Vector3& a, const Vector3& b, const Vector3& h)
{
    // Clips the segment's parameter range [0, 1] against one slab after another. From (-3, 0, 0)
    // to (1, 0, 0) with half extents of 1, the x slab gives lo = 2/4 = 0.5 and hi = 4/4 = 1, so
    // the range left is [0.5, 1] and the segment touches.
    const Vector3 d = b - a;
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float o[3] = {a.x, a.y, a.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float half[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to the slab can't be divided by its direction: it is either between
        // the two planes all along or never.
        if (std::fabs(dir[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float lo = (-half[i] - o[i]) / dir[i];
        float hi = (half[i] - o[i]) / dir[i];
        // A negative direction meets the far plane first, so the two crossings come out in
        // reverse.
        if (lo > hi) std::swap(lo, hi);
        t0 = lo > t0 ? lo : t0;
        t1 = hi < t1 ? hi : t1;
        // Strict, so a segment that only grazes a corner (t0 == t1) still counts as touching.
        if (t0 > t1) return false;
    }
    return true;
}

// Squared distance between the segment a-b and the box (both in box space). The distance along
// the segment is convex, so a golden-section search finds its minimum.
float SegmentBoxSqrDistance(const Vector3& a, const Vector3& b, const Vector3& h)
{
    // Gives an exact 0 for contact, which the search below would only approach; a round shape of
    // radius 0 overlaps only if the distance is exactly 0.
    if (SegmentTouchesBox(a, b, h)) return 0.0f;
    const Vector3 d = b - a;
    if (Vector3::Dot(d, d) <= kParallel) return PointBoxSqrDistance(a, h);
    constexpr float kRatio = 0.61803398875f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kRatio * (hi - lo);
    float x2 = lo + kRatio * (hi - lo);
    float f1 = PointBoxSqrDistance(a + d * x1, h);
    float f2 = PointBoxSqrDistance(a + d * x2, h);
    // Each pass keeps 0.618 of the interval and reuses one of the two samples, so it costs one new
    // distance. After 40 passes the interval is about 4e-9 of the segment, below what a float can
    // resolve near 1.
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = PointBoxSqrDistance(a + d * x1, h);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = PointBoxSqrDistance(a + d * x2, h);
        }
    }
    float best = f1 < f2 ? f1 : f2;
    // The samples lie inside the interval and may never land on 0 or 1, so a minimum at an end of
    // the segment is checked directly.
    const float ends[2] = {PointBoxSqrDistance(a, h), PointBoxSqrDistance(b, h)};
    for (float e : ends) best = e < best ? e : best;
    return best;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const WorldShape& A, const WorldShape& B)
{
    // Tries 15 possible separating axes: the three face normals of each box, then the nine cross
    // products of their edges. One axis with a gap proves the boxes apart; if none has one they
    // overlap. R holds B's axes as seen from A, and t the centre offset in A's axes.
    const Vector3 a[3] = {A.rotation * Vector3::right(), A.rotation * Vector3::up(), A.rotation * Vector3::forward()};
    const Vector3 b[3] = {B.rotation * Vector3::right(), B.rotation * Vector3::up(), B.rotation * Vector3::forward()};
    const float ha[3] = {A.halfExtents.x, A.halfExtents.y, A.halfExtents.z};
    const float hb[3] = {B.halfExtents.x, B.halfExtents.y, B.halfExtents.z};
    float R[3][3];
    float absR[3][3];
    constexpr float kEdgeSlack = 1e-6f;  // keeps near-parallel edge pairs from inventing an axis
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a[i], b[j]);
            absR[i][j] = std::fabs(R[i][j]) + kEdgeSlack;
        }
    const Vector3 d = B.center - A.center;
    const float t[3] = {Vector3::Dot(d, a[0]), Vector3::Dot(d, a[1]), Vector3::Dot(d, a[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        // A gap exists when the centres are further apart along the axis than both half widths
        // together. For aligned boxes with half extents of 1, an offset of 3 exceeds about 2 and
        // separates them, while an offset of 2 counts as touching.
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + hb[j]) return false;
    }
    // Axes a[i] x b[j], needed for boxes that pass each other edge to edge, where no face normal
    // shows the gap. The axis is not normalized, which is harmless because both sides of the
    // comparison scale with its length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// Spheres and capsules are a segment (a point for spheres) swollen by a radius.
void CoreSegment(const WorldShape& s, Vector3& a, Vector3& b)
{
    // A sphere yields a == b, which the segment routines handle as a point.
    const Vector3 half = s.kind == WorldShape::Kind::Capsule ? s.axis * s.halfSegment : Vector3::zero();
    a = s.center - half;
    b = s.center + half;
}

// Solves the ray and sphere quadratic with a leading coefficient of 1, so dir must be unit length.
// From 5 units in front of a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius, float& t)
{
    const Vector3 m = origin - center;
    const float b = Vector3::Dot(m, dir);
    const float c = Vector3::Dot(m, m) - radius * radius;
    if (c < 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // Only rounding can bring t below 0 here, since the start is on or outside the surface and not
    // heading away.
    if (t < 0.0f) t = 0.0f;
    return true;
}

}  // namespace

// The three factories set only the fields their kind uses and leave the others at their defaults,
// so read kind before relying on a field.
WorldShape WorldShape::Sphere(const Vector3& center, float radius)
{
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents)
{
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

// The axis is stored as given; bounds() and Raycast() count on it being unit length.
WorldShape WorldShape::Capsule(const Vector3& center, const Vector3& axis, float halfSegment, float radius)
{
    WorldShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.axis = axis;
    s.halfSegment = halfSegment;
    s.radius = radius;
    return s;
}

Bounds WorldShape::bounds() const
{
    switch (kind) {
        case Kind::Sphere: return Bounds::FromCenterExtents(center, Vector3(radius, radius, radius));
        case Kind::Box: {
            // Each half axis is rotated and the absolute components are summed, which gives the
            // tightest axis-aligned box. A cube with half extents of 1 turned 45 degrees about z
            // reaches 0.707 + 0.707 = 1.414 along x.
            const Vector3 ex = rotation * Vector3(halfExtents.x, 0.0f, 0.0f);
            const Vector3 ey = rotation * Vector3(0.0f, halfExtents.y, 0.0f);
            const Vector3 ez = rotation * Vector3(0.0f, 0.0f, halfExtents.z);
            const Vector3 e(std::fabs(ex.x) + std::fabs(ey.x) + std::fabs(ez.x),
                            std::fabs(ex.y) + std::fabs(ey.y) + std::fabs(ez.y),
                            std::fabs(ex.z) + std::fabs(ey.z) + std::fabs(ez.z));
            return Bounds::FromCenterExtents(center, e);
        }
        case Kind::Capsule: {
            // The cap centre's offset plus the radius: an upright capsule with halfSegment 1 and
            // radius 0.5 has extents (0.5, 1.5, 0.5).
            const Vector3 e(std::fabs(axis.x) * halfSegment + radius, std::fabs(axis.y) * halfSegment + radius,
                            std::fabs(axis.z) * halfSegment + radius);
            return Bounds::FromCenterExtents(center, e);
        }
    }
    return {};
}

bool WorldShape::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                         Vector3& normal) const
{
    switch (kind) {
        case Kind::Sphere: {
            float t = 0.0f;
            if (!RaySphere(origin, dir, center, radius, t) || t > maxDistance) return false;
            distance = t;
            // A sphere of radius 0 has no outward direction and would divide by zero, so the
            // normal faces back along the ray.
            normal = radius > 0.0f ? ((origin + dir * t) - center) / radius : -dir;
            return true;
        }
        case Kind::Box: {
            const Quaternion inv = Conjugate(rotation);
            // Rotation keeps lengths, so distances found in box space are valid in the world; only
            // the normal has to be turned back.
            const Vector3 o = inv * (origin - center);
            const Vector3 d = inv * dir;
            const float oa[3] = {o.x, o.y, o.z};
            const float da[3] = {d.x, d.y, d.z};
            const float ha[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
            if (std::fabs(oa[0]) < ha[0] && std::fabs(oa[1]) < ha[1] && std::fabs(oa[2]) < ha[2]) return false;
            float tEnter = -std::numeric_limits<float>::infinity();
            float tExit = std::numeric_limits<float>::infinity();
            int enterAxis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(da[i]) < kParallel) {
                    if (oa[i] < -ha[i] || oa[i] > ha[i]) return false;
                    continue;
                }
                float lo = (-ha[i] - oa[i]) / da[i];
                float hi = (ha[i] - oa[i]) / da[i];
                if (lo > hi) std::swap(lo, hi);
                // The ray is inside the box once it has entered all three slabs, so the last entry
                // gives the distance and the face. From (-5, 0, 0) along +x with half extents of
                // 1, lo = 4 and hi = 6: the hit is at 4 with normal -x. On an exact edge hit the
                // earlier axis wins.
                if (lo > tEnter) {
                    tEnter = lo;
                    enterAxis = i;
                }
                if (hi < tExit) tExit = hi;
                if (tEnter > tExit) return false;
            }
            // No axis was entered if the direction is zero, and a negative tEnter means that the
            // box lies behind the start or is being left from its surface.
            if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
            float n[3] = {0.0f, 0.0f, 0.0f};
            n[enterAxis] = da[enterAxis] > 0.0f ? -1.0f : 1.0f;
            distance = tEnter;
            normal = rotation * Vector3(n[0], n[1], n[2]);
            return true;
        }
        case Kind::Capsule: {
            Vector3 a;
            Vector3 b;
            CoreSegment(*this, a, b);
            if (SegmentSegmentSqrDistance(origin, origin, a, b) < radius * radius) return false;  // starts inside
            float best = std::numeric_limits<float>::infinity();
            Vector3 bestNormal;
            // The side: an infinite cylinder about the axis, kept where it lies between the caps.
            const Vector3 m = origin - a;
            const float md = Vector3::Dot(m, axis);
            const float dd = Vector3::Dot(dir, axis);
            // Removing the part along the axis turns the side test into a ray against a circle.
            // For an upright capsule at the origin with halfSegment 1 and radius 0.5, a ray from
            // (-3, 0, 0) along +x gives qb = -3, qc = 8.75, disc = 0.25 and t = 2.5.
            const Vector3 mPerp = m - axis * md;
            const Vector3 dPerp = dir - axis * dd;
            const float qa = Vector3::Dot(dPerp, dPerp);
            // A ray along the axis can't cross the side and would divide by nearly zero; only the
            // caps can be hit.
            if (qa > kParallel) {
                const float qb = Vector3::Dot(mPerp, dPerp);
                const float qc = Vector3::Dot(mPerp, mPerp) - radius * radius;
                const float disc = qb * qb - qa * qc;
                if (disc >= 0.0f) {
                    const float t = (-qb - std::sqrt(disc)) / qa;
                    // Measured from cap centre a, so the side spans 0 to 2 * halfSegment; hits
                    // beyond that belong to the caps.
                    const float along = md + t * dd;
                    if (t >= 0.0f && along >= 0.0f && along <= 2.0f * halfSegment) {
                        best = t;
                        const Vector3 radial = mPerp + dPerp * t;
                        bestNormal = radius > 0.0f ? radial / radius : -dir;
                    }
                }
            }
            // Whole spheres are tested, but their halves buried in the capsule can't win: a ray
            // from outside reaches the outer surface first, and the smaller t is kept.
            for (const Vector3& cap : {a, b}) {
                float t = 0.0f;
                if (RaySphere(origin, dir, cap, radius, t) && t < best) {
                    best = t;
                    bestNormal = radius > 0.0f ? ((origin + dir * t) - cap) / radius : -dir;
                }
            }
            if (best > maxDistance) return false;
            distance = best;
            normal = bestNormal.Normalized();
            return true;
        }
    }
    return false;
}

bool WorldShape::Overlaps(const WorldShape& other) const
{
    const bool boxA = kind == Kind::Box;
    const bool boxB = other.kind == Kind::Box;
    if (boxA && boxB) return BoxesOverlap(*this, other);
    if (!boxA && !boxB) {
        Vector3 a0, a1, b0, b1;
        CoreSegment(*this, a0, a1);
        CoreSegment(other, b0, b1);
        // Compared squared to avoid a root: spheres of radius 1 and 2 whose centres are 3 apart
        // give 9 <= 9 and overlap.
        const float r = radius + other.radius;
        return SegmentSegmentSqrDistance(a0, a1, b0, b1) <= r * r;
    }
    // Exactly one of the two is a box from here on, so the order of the operands doesn't matter.
    const WorldShape& box = boxA ? *this : other;
    const WorldShape& round = boxA ? other : *this;
    Vector3 p0, p1;
    CoreSegment(round, p0, p1);
    const Quaternion inv = Conjugate(box.rotation);
    const float d2 = SegmentBoxSqrDistance(inv * (p0 - box.center), inv * (p1 - box.center), box.halfExtents);
    return d2 <= round.radius * round.radius;
}

bool WorldShape::OverlapsSphere(const Vector3& c, float r) const { return Overlaps(Sphere(c, r)); }

Vector3 WorldShape::ClosestPoint(const Vector3& p) const
{
    if (kind == Kind::Box) {
        const Vector3 local = Conjugate(rotation) * (p - center);
        // Clamping in box space leaves an inside point unchanged and moves an outside one to the
        // nearest face, edge or corner.
        const Vector3 clamped(Mathf::Clamp(local.x, -halfExtents.x, halfExtents.x),
                              Mathf::Clamp(local.y, -halfExtents.y, halfExtents.y),
                              Mathf::Clamp(local.z, -halfExtents.z, halfExtents.z));
        return center + rotation * clamped;
    }
    Vector3 a, b;
    CoreSegment(*this, a, b);
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // A sphere's core has no length, so the projection would divide by zero; its only core point
    // is at t = 0.
    const float t = len2 > kParallel ? Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    const Vector3 core = a + ab * t;
    const Vector3 out = p - core;
    const float dist = out.Magnitude();
    // Also covers a point on the core itself, where dist is 0 and the division below would fail.
    // Otherwise the point is pulled to the surface: radius 1 and dist 4 scale the offset by 0.25.
    if (dist <= radius) return p;
    return core + out * (radius / dist);
}

}  // namespace engine
