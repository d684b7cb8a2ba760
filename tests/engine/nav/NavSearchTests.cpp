// The nearest ground and the search over the mesh's rectangles, checked against plain walks over
// the cells: the nearest point of the mask from anywhere round the mesh, the reachable point
// nearest an unreachable goal however far off it lies, and paths no longer than the best walk
// over the grid of cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <vector>

#include "engine/app/Application.h"
#include "engine/nav/NavMesh.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

constexpr int kWalkable = 1 << NavMesh::kWalkableArea;
constexpr int kPastureArea = 4;
constexpr int kPasture = 1 << kPastureArea;

NavMeshRegion Rect(float x0, float z0, float x1, float z1, int area = NavMesh::kWalkableArea, float height = 0.0f)
{
    return {.shape = NavMeshShape::Rectangle, .min = {x0, z0}, .max = {x1, z1}, .area = area, .height = height};
}

NavMeshRegion Wall(float x0, float z0, float x1, float z1) { return Rect(x0, z0, x1, z1, NavMesh::kNotWalkableArea); }

NavMeshRegion Tree(float x, float z, float radius)
{
    return {.shape = NavMeshShape::Circle, .center = {x, z}, .radius = radius, .area = NavMesh::kNotWalkableArea};
}

float PathLength(const NavMeshPath& path)
{
    float total = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) total += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return total;
}

struct NavSearchTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    NavMesh* mesh = nullptr;
    float cell = 0.25f;
    float originX = 0.0f, originZ = 0.0f;  // the description below starts every map at (0, 0)
    int width = 0, depth = 0;

    void Build(NavMeshDescription description, float sizeX, float sizeZ)
    {
        cell = description.cellSize;
        width = static_cast<int>(std::lround(sizeX / cell));
        depth = static_cast<int>(std::lround(sizeZ / cell));
        if (!mesh) {
            app.AddScene({"nav", [](Scene&) {}});
            app.LoadScene(0);
            mesh = &app.activeScene().GetService<NavMesh>();
        }
        mesh->Build(description);
    }
    Vector3 Center(int cx, int cz) const
    {
        const Vector3 c(originX + (cx + 0.5f) * cell, 0.0f, originZ + (cz + 0.5f) * cell);
        return {c.x, mesh->HeightAt(c), c.z};
    }
    // The distance from p to the nearest cell of the mask, each cell taken as its square.
    float NearestCellDistance(const Vector3& p, int mask) const
    {
        float best = std::numeric_limits<float>::infinity();
        for (int cz = 0; cz < depth; ++cz) {
            for (int cx = 0; cx < width; ++cx) {
                const Vector3 c = Center(cx, cz);
                if (!mesh->IsOnMask(c, mask)) continue;
                const float gx = std::max(0.0f, std::abs(p.x - c.x) - 0.5f * cell);
                const float gz = std::max(0.0f, std::abs(p.z - c.z) - 0.5f * cell);
                best = std::min(best, std::sqrt(gx * gx + gz * gz + (p.y - c.y) * (p.y - c.y)));
            }
        }
        return best;
    }
    // The shortest walk over cell centres, a step to any of the eight neighbours (a diagonal
    // one with both side cells on the mask too), from the cell of `from` to the cell of `to`.
    float GridPathLength(const Vector3& from, const Vector3& to, int mask) const
    {
        auto index = [&](const Vector3& p) {
            return static_cast<int>(std::floor((p.z - originZ) / cell)) * width +
                   static_cast<int>(std::floor((p.x - originX) / cell));
        };
        auto on = [&](int cx, int cz) {
            return cx >= 0 && cz >= 0 && cx < width && cz < depth && mesh->IsOnMask(Center(cx, cz), mask);
        };
        std::vector<float> dist(static_cast<std::size_t>(width * depth), std::numeric_limits<float>::infinity());
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const int start = index(from), goal = index(to);
        dist[static_cast<std::size_t>(start)] = 0.0f;
        open.push({0.0f, start});
        while (!open.empty()) {
            const auto [d, c] = open.top();
            open.pop();
            if (c == goal) return d;
            if (d > dist[static_cast<std::size_t>(c)]) continue;
            const int cx = c % width, cz = c / width;
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dz == 0) || !on(cx + dx, cz + dz)) continue;
                    if (dx != 0 && dz != 0 && (!on(cx + dx, cz) || !on(cx, cz + dz))) continue;
                    const float nd = d + cell * (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f);
                    const int n = (cz + dz) * width + cx + dx;
                    if (nd < dist[static_cast<std::size_t>(n)]) {
                        dist[static_cast<std::size_t>(n)] = nd;
                        open.push({nd, n});
                    }
                }
            }
        }
        return std::numeric_limits<float>::infinity();
    }
};

// Ground of two areas and two heights, a hole, a wall and trees, on a 20 m square; points all
// round it, some off the grid, above and on the ground, with small and large search distances.
TEST_F(NavSearchTest, SamplePositionFindsTheNearestCellOfTheMaskFromAnywhere)
{
    Build({.cellSize = 0.25f,
           .regions = {Rect(0, 0, 20, 20), Rect(3, 11, 12, 18, kPastureArea, 1.0f), Rect(14, 2, 18, 9, NavMesh::kNotWalkableArea),
                       Wall(2, 9, 19, 9.2f), Tree(6, 5, 1.7f), Tree(15, 14, 2.2f), Rect(0, 19, 20, 20, NavMesh::kWalkableArea, 0.5f)}},
          20.0f, 20.0f);
    Random random(3);
    const float distances[] = {0.3f, 1.0f, 2.0f, 5.0f};
    const int masks[] = {kWalkable, kPasture, kWalkable | kPasture};
    int hits = 0, misses = 0;
    for (int i = 0; i < 120; ++i) {
        const float x = random.Range(-3.0f, 23.0f);
        const float z = random.Range(-3.0f, 23.0f);
        const Vector3 p(x, random.Value() < 0.5f ? 0.0f : 0.6f, z);
        const float maxDistance = distances[i % 4];
        const int mask = masks[(i / 4) % 3];
        const float expected = NearestCellDistance(p, mask);
        if (std::abs(expected - maxDistance) < 0.01f) continue;  // too close to call
        NavMeshHit hit;
        const bool found = mesh->SamplePosition(p, maxDistance, mask, hit);
        ASSERT_EQ(found, expected <= maxDistance) << "point " << x << ", " << p.y << ", " << z << " within " << maxDistance;
        if (!found) {
            ++misses;
            continue;
        }
        ++hits;
        // Points handed back sit a hair inside their cell.
        EXPECT_NEAR(hit.distance, expected, 0.005f) << "point " << x << ", " << p.y << ", " << z;
        EXPECT_NEAR(Vector3::Distance(p, hit.position), hit.distance, 1e-4f);
        EXPECT_TRUE(mesh->IsOnMask(hit.position, mask));
        EXPECT_EQ(hit.mask, 1 << mesh->AreaAt(hit.position));
    }
    EXPECT_GT(hits, 30);
    EXPECT_GT(misses, 10);
}

// Strips of ground side by side: the start's, one between it and the goal's that no way joins
// (unless a link does), and the goal's. A goal out of reach ends the path at the reachable point
// nearest it, however many metres off, never on the nearer ground out of reach.
TEST_F(NavSearchTest, AnUnreachableGoalEndsThePathAtTheNearestReachablePoint)
{
    struct Case {
        const char* name;
        std::vector<NavMeshLink> links;
        Vector3 goal;
        Vector3 end;
        NavMeshPathStatus status;
    };
    const NavMeshLink toMiddle{.start = {3.8f, 0, 2}, .end = {6.2f, 0, 2}};
    const NavMeshLink toGoalStrip{.start = {3.8f, 0, 40}, .end = {40.2f, 0, 40}, .bidirectional = false};
    const Case cases[] = {
        {"nothing joins the strips", {}, {70, 0, 30}, {4, 0, 30}, NavMeshPathStatus::Partial},
        {"a link joins the middle strip", {toMiddle}, {70, 0, 30}, {8, 0, 30}, NavMeshPathStatus::Partial},
        {"the goal beyond the end of every strip", {}, {70, 0, 78}, {4, 0, 60}, NavMeshPathStatus::Partial},
        {"a one-way link to the goal's strip", {toGoalStrip}, {70, 0, 30}, {70, 0, 30}, NavMeshPathStatus::Complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({.cellSize = 0.25f,
               .regions = {Rect(0, 0, 4, 60), Rect(6, 0, 8, 60), Rect(40, 0, 80, 80)},
               .links = c.links},
              80.0f, 80.0f);
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath({2, 0, 30}, c.goal, NavMesh::kAllAreas, path));
        EXPECT_EQ(path.status, c.status);
        EXPECT_NEAR(path.corners.back().x, c.end.x, 0.01f);
        EXPECT_NEAR(path.corners.back().z, c.end.z, 0.01f);
    }
}

// Round fences, through gates and past trees: no path is longer than the best walk from cell
// centre to cell centre (a walk with eight ways out of a cell, so a little longer than the
// straight way where the straight way is free).
TEST_F(NavSearchTest, PathsAreNoLongerThanTheBestWalkOverTheCells)
{
    NavMeshDescription d{.cellSize = 0.5f, .regions = {Rect(0, 0, 60, 40)}};
    // A fenced field with a gate on its north side, and trees scattered over the rest.
    for (const NavMeshRegion& r : {Wall(5, 5, 25, 5.2f), Wall(5, 5, 5.2f, 25), Wall(24.8f, 5, 25, 25),
                                   Wall(5, 24.8f, 13, 25), Wall(17, 24.8f, 25, 25)})
        d.regions.push_back(r);
    Random random(11);
    for (int i = 0; i < 25; ++i) {
        const float x = random.Range(28.0f, 58.0f);
        const float z = random.Range(2.0f, 38.0f);
        d.regions.push_back(Tree(x, z, random.Range(0.5f, 2.0f)));
    }
    Build(d, 60.0f, 40.0f);
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {{10, 0, 10}, {55, 0, 35}},  // out of the gate and across the trees
        {{10, 0, 10}, {15, 0, 2}},   // out of the gate and back round the fence
        {{30, 0, 3}, {57, 0, 37}},   // between the trees
        {{57, 0, 3}, {20, 0, 20}},   // in through the gate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.z << " to " << c.to.x << ", " << c.to.z);
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath(c.from, c.to, kWalkable, path));
        ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
        const float grid = GridPathLength(path.corners.front(), path.corners.back(), kWalkable);
        ASSERT_LT(grid, std::numeric_limits<float>::infinity());
        EXPECT_LE(PathLength(path), grid + cell) << "cells " << grid;  // the ends lie anywhere in their cells
    }
}

}  // namespace
