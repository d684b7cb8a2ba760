// Straight walks over the ground and the shape of the paths made from them: a walk that takes
// whole stretches of like ground at once gives what a walk cell by cell gives, a walk ending
// right on a border ends there, and paths keep close to the shortest way round.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/RanchNavMap.h"
#include "engine/app/Application.h"
#include "engine/nav/NavMesh.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

constexpr int kWalkable = 1 << NavMesh::kWalkableArea;

NavMeshRegion Rect(float x0, float z0, float x1, float z1, int area = NavMesh::kWalkableArea, float height = 0.0f)
{
    return {.shape = NavMeshShape::Rectangle, .min = {x0, z0}, .max = {x1, z1}, .area = area, .height = height};
}

struct NavPathShapeTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    NavMesh* mesh = nullptr;

    void Build(const NavMeshDescription& description)
    {
        app.AddScene({"nav", [](Scene&) {}});
        app.LoadScene(0);
        mesh = &app.activeScene().GetService<NavMesh>();
        mesh->Build(description);
    }

    // The walk cell by cell, asking each cell's centre whether it is on the mask: where the line
    // first enters a cell off the mask (a corner needs both side cells and the diagonal one), and
    // the border crossed. A line ending right on a border ends there.
    struct Walk {
        bool blocked = false;
        float t = 1.0f;
        Vector3 normal;
    };
    Walk CellWalk(const Vector3& a, const Vector3& b, int mask, float cell) const
    {
        const double ax = a.x / cell, az = a.z / cell, bx = b.x / cell, bz = b.z / cell;
        int cx = static_cast<int>(std::floor(ax)), cz = static_cast<int>(std::floor(az));
        auto on = [&](int x, int z) { return mesh->IsOnMask({(x + 0.5f) * cell, 0.0f, (z + 0.5f) * cell}, mask); };
        Walk w;
        if (!on(cx, cz)) return {true, 0.0f, {}};
        const double dx = bx - ax, dz = bz - az;
        const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
        auto next = [](int c, int s, double p, double d) {
            return s > 0 ? (c + 1 - p) / d : (s < 0 ? (c - p) / d : INFINITY);
        };
        for (;;) {
            const bool endsX = sx > 0 ? bx <= cx + 1 : bx >= cx;
            const bool endsZ = sz > 0 ? bz <= cz + 1 : bz >= cz;
            if (endsX && endsZ) return w;
            const double tx = endsX ? INFINITY : next(cx, sx, ax, dx), tz = endsZ ? INFINITY : next(cz, sz, az, dz);
            const float t = static_cast<float>(std::min(tx, tz));
            if (std::abs(tx - tz) <= 1e-9) {
                if (!on(cx + sx, cz)) return {true, t, {float(-sx), 0, 0}};
                if (!on(cx, cz + sz)) return {true, t, {0, 0, float(-sz)}};
                if (!on(cx + sx, cz + sz)) return {true, t, {float(-sx), 0, 0}};
                cx += sx, cz += sz;
            } else if (tx < tz) {
                cx += sx;
                if (!on(cx, cz)) return {true, t, {float(-sx), 0, 0}};
            } else {
                cz += sz;
                if (!on(cx, cz)) return {true, t, {0, 0, float(-sz)}};
            }
        }
    }
};

// Lines of every kind over the ranch (trees, fences, a gully, dear mud, pastures off some
// masks): anywhere to anywhere, short ones, ones along cell borders and through cell corners.
TEST_F(NavPathShapeTest, RaycastMeetsWhatAWalkCellByCellMeets)
{
    Build(ranchmap::Ranch(0.25f));
    const int masks[] = {ranchmap::kRanchMask, ranchmap::kNoJumpMask, kWalkable, NavMesh::kAllAreas};
    Random random(11);
    int blocked = 0, clear = 0;
    for (int i = 0; i < 4000; ++i) {
        Vector3 a(random.Range(0.0f, 120.0f), 0, random.Range(0.0f, 120.0f)), b;
        switch (i % 4) {
        case 0:  // anywhere
            b = {random.Range(0.0f, 120.0f), 0, random.Range(0.0f, 120.0f)};
            break;
        case 1:  // a few metres
            b = a + Vector3(random.Range(-6.0f, 6.0f), 0, random.Range(-6.0f, 6.0f));
            break;
        case 2: {  // from a cell corner along a cell border or through cell corners, to one
            a = {std::round(a.x * 4) / 4, 0, std::round(a.z * 4) / 4};
            const float d = std::round(random.Range(-30.0f, 30.0f) * 4) / 4;
            const Vector3 dirs[] = {{d, 0, 0}, {0, 0, d}, {d, 0, d}, {d, 0, -d}};
            b = a + dirs[random.Range(0, 3)];
            break;
        }
        default:  // within one cell column
            b = {a.x, 0, random.Range(0.0f, 120.0f)};
            break;
        }
        for (const int mask : masks) {
            NavMeshHit hit;
            const bool hitSomething = mesh->Raycast(a, b, mask, hit);
            const Walk walk = CellWalk(a, b, mask, 0.25f);
            ASSERT_EQ(hitSomething, walk.blocked) << i << " mask " << mask;
            if (!walk.blocked) {
                ++clear;
                EXPECT_EQ(hit.position.x, b.x);
                EXPECT_EQ(hit.position.z, b.z);
                continue;
            }
            ++blocked;
            if (walk.t == 0.0f) continue;  // a start off the mask
            EXPECT_EQ(hit.normal, walk.normal) << i << " mask " << mask;
            const Vector3 at = Vector3::LerpUnclamped(a, b, walk.t);
            EXPECT_NEAR(hit.position.x, at.x, 2e-3f) << i << " mask " << mask;
            EXPECT_NEAR(hit.position.z, at.z, 2e-3f) << i << " mask " << mask;
        }
    }
    EXPECT_GT(blocked, 2000);
    EXPECT_GT(clear, 2000);
}

// A walk to a point right on the far border of its ground (the grid's edge, a wall's side) gets
// there and stands on the ground it walked, whatever lies beyond.
TEST_F(NavPathShapeTest, AWalkEndingRightOnABorderGetsThere)
{
    Build({.regions = {Rect(0, 0, 10, 10, NavMesh::kWalkableArea, 2.0f), Rect(4, 0, 5, 10, NavMesh::kNotWalkableArea)}});
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {{8, 0, 5}, {10, 0, 5}},     // the grid's east edge
        {{8, 0, 5}, {10, 0, 10}},    // its north-east corner
        {{2, 0, 5}, {2, 0, 10}},     // its north edge
        {{1, 0, 5}, {4, 0, 5}},      // the wall's west side
        {{7, 0, 2.5f}, {5, 0, 4.5f}},  // the wall's east side, diagonally
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_FALSE(mesh->Raycast(c.from, c.to, kWalkable, hit)) << c.to.x << " " << c.to.z;
        EXPECT_EQ(hit.position, Vector3(c.to.x, 2.0f, c.to.z));
        EXPECT_EQ(hit.mask, kWalkable);
    }
}

}  // namespace
