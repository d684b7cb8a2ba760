// Shape-against-shape tests behind the trigger pairs: every pairing of kinds, turned shapes,
// just touching and just apart.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/WorldShape.h"

using namespace engine;

namespace {

WorldShape Ball(Vector3 c, float r) { return WorldShape::Sphere(c, r); }
// Takes half lengths, unlike the full sizes of a BoxCollider, and passes the rotation before them
// as WorldShape::Box expects.
WorldShape Cube(Vector3 c, Vector3 half, Quaternion q = {}) { return WorldShape::Box(c, q, half); }
// The half segment leaves out the caps, so the whole capsule is 2 * (halfSegment + r) long.
WorldShape Pill(Vector3 c, Vector3 axis, float halfSegment, float r)
{
    // Normalising lets a row give a slanted axis as (1, -1, 0) without stretching the segment.
    return WorldShape::Capsule(c, axis.Normalized(), halfSegment, r);
}

TEST(PhysicsShapeTest, OverlapsEveryPairingOfKinds)
{
    const Quaternion yaw45 = Quaternion::Euler(0, 45, 0);
    const Vector3 up = Vector3::up();
    // Most rows come in pairs just either side of contact. The sphere at (1.5, 1.5, 1.5) is
    // sqrt(0.75) = 0.866 from the box corner, so radius 0.8 misses and 0.9 overlaps. The box
    // turned by 45 degrees reaches sqrt(2) = 1.414 along x, leaving 0.086 to a sphere centre at
    // 1.5: 0.05 misses, 0.1 overlaps.
    struct Case {
        const char* what;
        WorldShape a, b;
        // Exact contact counts as overlap, as with radii 1 and 2 at distance 3. The crossed ridges
        // each reach 1.414 towards the other, 2.828 together, so centres 2.9 apart are separate
        // and 2.8 apart meet.
        bool overlap;
    } cases[] = {
        {"spheres touching", Ball({0, 0, 0}, 1), Ball({3, 0, 0}, 2), true},
        {"spheres apart", Ball({0, 0, 0}, 1), Ball({3.01f, 0, 0}, 2), false},
        {"sphere on a box face", Ball({0, 1.5f, 0}, 0.5f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off a box corner", Ball({1.5f, 1.5f, 1.5f}, 0.8f), Cube({0, 0, 0}, {1, 1, 1}), false},
        {"sphere at a box corner", Ball({1.5f, 1.5f, 1.5f}, 0.9f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"sphere inside a box", Ball({0.2f, 0, 0}, 0.1f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off a turned box's edge", Ball({1.5f, 0, 0}, 0.05f), Cube({0, 0, 0}, {1, 1, 1}, yaw45), false},
        {"sphere on a turned box's corner", Ball({1.5f, 0, 0}, 0.1f), Cube({0, 0, 0}, {1, 1, 1}, yaw45), true},
        {"sphere beside a capsule", Ball({1.4f, 0.5f, 0}, 0.5f), Pill({0, 0, 0}, up, 1, 1), true},
        {"sphere above a capsule cap", Ball({0, 2.6f, 0}, 0.5f), Pill({0, 0, 0}, up, 1, 1), false},
        {"capsules crossed", Pill({0, 0, 0}, up, 2, 0.5f), Pill({0.9f, 0, 0}, {0, 0, 1}, 2, 0.5f), true},
        {"capsules parallel apart", Pill({0, 0, 0}, up, 2, 0.5f), Pill({1.1f, 0, 0}, up, 2, 0.5f), false},
        {"capsules end to end", Pill({0, 0, 0}, up, 1, 0.5f), Pill({0, 3, 0}, up, 1, 0.5f), true},
        {"capsule standing on a box", Pill({0, 2.4f, 0}, up, 1, 0.5f), Cube({0, 0, 0}, {2, 1, 2}), true},
        {"capsule just above a box", Pill({0, 2.6f, 0}, up, 1, 0.5f), Cube({0, 0, 0}, {2, 1, 2}), false},
        {"capsule through a box", Pill({0, 0, 0}, {1, 0, 0}, 5, 0.1f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"capsule lying past a box edge", Pill({0, 1.3f, 1.3f}, {1, 0, 0}, 3, 0.4f), Cube({0, 0, 0}, {1, 1, 1}), false},
        {"capsule lying on a box edge", Pill({0, 1.3f, 1.3f}, {1, 0, 0}, 3, 0.45f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"slanted capsule near a box edge", Pill({1.1f, 1.1f, 0}, {1, -1, 0}, 3, 0.1f), Cube({0, 0, 0}, {1, 1, 1}), false},
        {"slanted capsule on a box edge", Pill({1.05f, 1.05f, 0}, {1, -1, 0}, 3, 0.1f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"boxes face to face", Cube({0, 0, 0}, {1, 1, 1}), Cube({2, 0, 0}, {1, 1, 1}), true},
        {"boxes apart", Cube({0, 0, 0}, {1, 1, 1}), Cube({2.01f, 0.5f, 0}, {1, 1, 1}), false},
        {"turned box corner into a face", Cube({0, 0, 0}, {1, 1, 1}), Cube({2.3f, 0, 0}, {1, 1, 1}, yaw45), true},
        {"turned box corner short of a face", Cube({0, 0, 0}, {1, 1, 1}), Cube({2.5f, 0, 0}, {1, 1, 1}, yaw45), false},
        // A ridge along x under a ridge along z: no face of either box separates them, only
        // the axis across both edges (world up).
        {"crossed ridges apart", Cube({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
         Cube({0, 2.9f, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), false},
        {"crossed ridges meeting", Cube({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
         Cube({0, 2.8f, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
        // Asked both ways round, because the answer must not depend on which kind of shape comes
        // first.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
        // Overlapping shapes must have intersecting bounds, or a quick check on bounds would lose
        // real pairs. The reverse is not required: the 0.8 sphere off the box corner has
        // intersecting bounds and no overlap.
        EXPECT_TRUE(c.a.bounds().Intersects(c.b.bounds()) || !c.overlap);
    }
}

TEST(PhysicsShapeTest, ClosestPointStaysOnTheShape)
{
    // Three different half lengths show which axis ends up along x; without the turn the answer
    // would be 1.
    const WorldShape box = Cube({0, 0, 0}, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    const Vector3 p = box.ClosestPoint({10, 0, 0});  // the box's z half (3) now lies along x
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    const WorldShape pill = Pill({0, 0, 0}, Vector3::up(), 1, 0.5f);
    const Vector3 q = pill.ClosestPoint({0, 5, 0});
    // The top is half segment plus radius, 1 + 0.5.
    EXPECT_NEAR(q.y, 1.5f, 1e-5f);
    // A point already inside comes back unchanged instead of being pushed to the surface. This one
    // is 0.1 from the axis, well within the radius of 0.5.
    EXPECT_EQ(pill.ClosestPoint({0.1f, 0.2f, 0}), Vector3(0.1f, 0.2f, 0));
}

}  // namespace
