// Queries on the navigation mesh: nearest ground, paths over area masks and links, corners
// pulled tight round what is in the way, dear ground, straight walks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/nav/NavMesh.h"
#include "bench/AllocationCounter.h"
#include "bench/RanchNavMap.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

constexpr int kWalkable = 1 << NavMesh::kWalkableArea;
constexpr int kJump = 1 << NavMesh::kJumpArea;
constexpr int kPastureArea = 4;
constexpr int kPasture = 1 << kPastureArea;

NavMeshRegion Rect(float x0, float z0, float x1, float z1, int area = NavMesh::kWalkableArea, float cost = 1.0f,
                   float height = 0.0f)
{
    return {.shape = NavMeshShape::Rectangle, .min = {x0, z0}, .max = {x1, z1}, .area = area, .cost = cost,
            .height = height};
}

NavMeshRegion Wall(float x0, float z0, float x1, float z1) { return Rect(x0, z0, x1, z1, NavMesh::kNotWalkableArea); }

float PathLength(const NavMeshPath& path)
{
    float total = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) total += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return total;
}

struct NavMeshTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    NavMesh* mesh = nullptr;

    void Build(NavMeshDescription description)
    {
        app.AddScene({"nav", [](Scene&) {}});
        app.LoadScene(0);
        mesh = &app.activeScene().GetService<NavMesh>();
        mesh->Build(description);
    }
    // Every ground segment of the path stays on the mask.
    void ExpectWalkable(const NavMeshPath& path, int mask)
    {
        for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
            if (path.segmentLinks[i] >= 0) continue;
            NavMeshHit hit;
            EXPECT_FALSE(mesh->Raycast(path.corners[i], path.corners[i + 1], mask, hit)) << "segment " << i;
        }
    }
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestGroundOfTheMaskWithinTheDistance)
{
    Build({.regions = {Rect(0, 0, 10, 10), Rect(4, 4, 6, 6, kPastureArea, 1.0f, 0.5f)}});
    struct Case {
        Vector3 point;
        float maxDistance;
        int mask;
        bool found;
        Vector3 position;
        float distance;
        int hitMask;
    };
    const Case cases[] = {
        {{2, 1, 2}, 2.0f, kWalkable, true, {2, 0, 2}, 1.0f, kWalkable},           // above the ground
        {{2, 1, 2}, 0.5f, kWalkable, false, {}, 0, 0},                            // too high above it
        {{-0.5f, 0, 3}, 1.0f, kWalkable, true, {0, 0, 3}, 0.5f, kWalkable},       // off the west edge
        {{3, 0, -2}, 1.0f, NavMesh::kAllAreas, false, {}, 0, 0},                  // 2 m off: out of reach
        {{5, 0.5f, 5}, 0.1f, kPasture, true, {5, 0.5f, 5}, 0.0f, kPasture},       // the pasture's own height
        {{5, 0.5f, 4.5f}, 2.0f, kWalkable, true, {5, 0, 4}, 0.7071f, kWalkable},  // pasture not in the mask
        {{2, 0, 2}, 5.0f, kPasture, true, {4, 0.5f, 4}, 2.8723f, kPasture},       // only the pasture counts
        {{2, 0, 2}, 5.0f, kJump, false, {}, 0, 0},                                // no ground of that area
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = mesh->SamplePosition(c.point, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, c.found) << c.point.x << "," << c.point.z << " mask " << c.mask;
        EXPECT_EQ(hit.hit, c.found);
        if (!found) continue;
        EXPECT_NEAR(hit.position.x, c.position.x, 2e-3f);
        EXPECT_NEAR(hit.position.y, c.position.y, 1e-6f);
        EXPECT_NEAR(hit.position.z, c.position.z, 2e-3f);
        EXPECT_NEAR(hit.distance, c.distance, 3e-3f);
        EXPECT_EQ(hit.mask, c.hitMask);
        EXPECT_TRUE(mesh->IsOnMask(hit.position, c.mask)) << "the point found lies on the mask";
    }
}

TEST_F(NavMeshTest, LaterRegionsPaintOverEarlierOnesAndBlocksCoverEveryCellTheyTouch)
{
    Build({.regions = {Rect(0, 0, 10, 10),
                       Wall(4.9f, 0, 5.05f, 10),  // thinner than a cell: still closes the way
                       Rect(4, 8, 6, 10),         // a gate painted over the wall
                       {.shape = NavMeshShape::Circle, .center = {2, 2}, .radius = 1.0f,
                        .area = NavMesh::kNotWalkableArea},
                       {.shape = NavMeshShape::Polygon, .points = {{7, 1}, {9, 1}, {8, 3}}, .area = kPastureArea}}});
    struct Case {
        Vector3 p;
        int area;
    } const cases[] = {
        {{1, 0, 5}, NavMesh::kWalkableArea}, {{4.8f, 0, 5}, NavMesh::kNotWalkableArea},
        {{5.1f, 0, 5}, NavMesh::kNotWalkableArea}, {{5.3f, 0, 5}, NavMesh::kWalkableArea},
        {{5, 0, 9}, NavMesh::kWalkableArea},  {{2, 0, 2}, NavMesh::kNotWalkableArea},
        {{2, 0, 3.2f}, NavMesh::kWalkableArea}, {{8, 0, 2}, kPastureArea},
        {{7.2f, 0, 2.8f}, NavMesh::kWalkableArea}, {{12, 0, 5}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(mesh->AreaAt(c.p), c.area) << c.p.x << "," << c.p.z;

    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({2, 0, 5}, {8, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    float highest = 0.0f;
    for (const Vector3& c : path.corners) highest = std::max(highest, c.z);
    EXPECT_GT(highest, 8.0f) << "through the gate, not the thin wall";
    ExpectWalkable(path, NavMesh::kAllAreas);
}

TEST_F(NavMeshTest, AWallForcesADetourAroundItsEnd)
{
    Build({.regions = {Rect(0, 0, 20, 20), Wall(8, 0, 12, 16)}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({4, 0, 4}, {16, 0, 4}, kWalkable, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_EQ(path.segmentLinks.size() + 1, path.corners.size());
    EXPECT_NEAR(path.corners.front().x, 4.0f, 1e-4f);
    EXPECT_NEAR(path.corners.back().x, 16.0f, 1e-4f);
    ExpectWalkable(path, kWalkable);
    // Smoothed: round the two corners of the wall's end, close to the taut string.
    const float taut = 2.0f * std::sqrt(4.0f * 4.0f + 12.0f * 12.0f) + 4.0f;
    EXPECT_LE(path.corners.size(), 5u);
    EXPECT_GT(PathLength(path), taut);
    EXPECT_LT(PathLength(path), taut * 1.02f);
}

TEST_F(NavMeshTest, AnOpenStraightPathHasTwoCorners)
{
    Build({.regions = {Rect(0, 0, 30, 30), Wall(10, 20, 12, 30)}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({1, 0, 1}, {29, 0, 17}, kWalkable, path));
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_EQ(path.segmentLinks, std::vector<int>{-1});
    // A line that brushes past a block needs the search, and still comes out straight where it can.
    ASSERT_TRUE(mesh->CalculatePath({1, 0, 25}, {29, 0, 25}, kWalkable, path));
    EXPECT_GE(path.corners.size(), 4u);
    EXPECT_LE(path.corners.size(), 6u);
    ExpectWalkable(path, kWalkable);
}

TEST_F(NavMeshTest, AMaskWithoutThePastureNeverEntersIt)
{
    // A pasture lies across the way; the ground goes round it only in the north.
    Build({.regions = {Rect(0, 0, 20, 20), Rect(8, 0, 12, 15, kPastureArea)}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({4, 0, 4}, {16, 0, 4}, kWalkable, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ExpectWalkable(path, kWalkable);
    float highest = 0.0f;
    for (const Vector3& c : path.corners) highest = std::max(highest, c.z);
    EXPECT_GT(highest, 15.0f);

    ASSERT_TRUE(mesh->CalculatePath({4, 0, 4}, {16, 0, 4}, kWalkable | kPasture, path));
    EXPECT_EQ(path.corners.size(), 2u) << "straight across when the pasture is allowed";

    // A destination inside the pasture is taken to the nearest walkable ground.
    ASSERT_TRUE(mesh->CalculatePath({4, 0, 4}, {10, 0, 4}, kWalkable, path));
    EXPECT_NEAR(path.corners.back().x, 8.0f, 0.01f);
    EXPECT_LT(path.corners.back().x, 8.0f);
    EXPECT_EQ(mesh->AreaAt(path.corners.back()), NavMesh::kWalkableArea);
}

TEST_F(NavMeshTest, LinksAreUsedOnlyWithTheirAreaInTheMask)
{
    // Two banks with a gap between them, a link across; the west bank also holds a one-way link.
    Build({.regions = {Rect(0, 0, 10, 10), Rect(13, 0, 23, 10, NavMesh::kWalkableArea, 1.0f, 1.0f)},
           .links = {{.start = {9.8f, 0, 5}, .end = {13.2f, 1, 5}},
                     {.start = {9.8f, 0, 9}, .end = {13.2f, 1, 9}, .bidirectional = false}}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({5, 0, 5}, {18, 1, 5}, kWalkable, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 10.0f);

    ASSERT_TRUE(mesh->CalculatePath({5, 0, 5}, {18, 1, 5}, kWalkable | kJump, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_EQ(path.corners.size(), 4u);
    EXPECT_EQ(path.segmentLinks, (std::vector<int>{-1, 0, -1}));
    EXPECT_NEAR(path.corners[1].x, 9.8f, 1e-3f);
    EXPECT_NEAR(path.corners[2].x, 13.2f, 1e-3f);
    EXPECT_FLOAT_EQ(path.corners[2].y, 1.0f);

    // Back over the two-way link only; from the north the one-way link is the way out, not in.
    ASSERT_TRUE(mesh->CalculatePath({18, 1, 9}, {5, 0, 9}, kWalkable | kJump, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_EQ(path.corners.size(), 4u);
    EXPECT_EQ(path.segmentLinks[1], 0);
    ASSERT_TRUE(mesh->CalculatePath({5, 0, 9}, {18, 1, 9}, kWalkable | kJump, path));
    EXPECT_EQ(path.segmentLinks[1], 1);
}

TEST_F(NavMeshTest, AOneWayLinkLeavesTheWayBackPartialEndingNearestTheGoal)
{
    Build({.regions = {Rect(0, 0, 10, 10), Rect(13, 0, 23, 10)},
           .links = {{.start = {9.8f, 0, 5}, .end = {13.2f, 0, 5}, .bidirectional = false}}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({20, 0, 8}, {5, 0, 2}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_NEAR(path.corners.back().x, 13.0f, 0.01f) << "the west edge of the east bank";
    EXPECT_NEAR(path.corners.back().z, 2.0f, 0.01f);
    ASSERT_TRUE(mesh->CalculatePath({5, 0, 2}, {20, 0, 8}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
}

TEST_F(NavMeshTest, AWideLinkIsCrossedWhereTheWayIsShortest)
{
    Build({.regions = {Rect(0, 0, 10, 20), Rect(13, 0, 23, 20)},
           .links = {{.start = {9.8f, 0, 10}, .end = {13.2f, 0, 10}, .width = 8.0f}}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({5, 0, 13}, {18, 0, 13}, NavMesh::kAllAreas, path));
    ASSERT_EQ(path.corners.size(), 4u);
    EXPECT_NEAR(path.corners[1].z, 13.0f, 0.01f);
}

TEST_F(NavMeshTest, CostlyGroundIsWalkedRoundWhenTheDetourIsCheaper)
{
    struct Case {
        float cost;
        bool straight;
    } const cases[] = {{1.0f, true}, {1.1f, true}, {10.0f, false}};
    for (const Case& c : cases) {
        Application local(std::make_unique<MemoryStore>());
        local.AddScene({"nav", [](Scene&) {}});
        local.LoadScene(0);
        NavMesh& m = local.activeScene().GetService<NavMesh>();
        m.Build({.regions = {Rect(0, 0, 20, 20), Rect(8, 0, 12, 14, 3, c.cost)}});
        NavMeshPath path;
        ASSERT_TRUE(m.CalculatePath({2, 0, 4}, {18, 0, 4}, NavMesh::kAllAreas, path));
        EXPECT_EQ(path.corners.size() == 2, c.straight) << "cost " << c.cost;
    }
}

// The string pulled through the ground: corners at the corners of what is in the way, half a
// cell off them, and the path about as short as the ground allows. Each optimum below runs round
// the blocked cells (a block covers every cell it touches, 0.25 m each).
TEST_F(NavMeshTest, PathsHugTheCornersOfWhatIsInTheWay)
{
    struct Case {
        const char* name;
        std::vector<NavMeshRegion> regions;
        Vector3 from, to;
        float shortest;  // round the blocked cells' corners
        std::size_t corners;
    };
    const Case cases[] = {
        // A block in an open field: round two of its corners.
        {"block", {Rect(0, 0, 30, 20), Wall(10, 5, 12, 15)}, {5, 0, 10}, {25, 0, 10},
         std::sqrt(5.0f * 5.0f + 5.0f * 5.0f) + 2.0f + std::sqrt(13.0f * 13.0f + 5.0f * 5.0f), 4},
        // A fence with a 2 m gate at x 14..16; blocked cells run z 9.75..10.25 beside it.
        {"gate", {Rect(0, 0, 30, 20), Wall(0, 9.9f, 14, 10.1f), Wall(16, 9.9f, 30, 10.1f)}, {2, 0, 4}, {4, 0, 16},
         std::sqrt(12.0f * 12.0f + 5.75f * 5.75f) + 0.5f + std::sqrt(10.0f * 10.0f + 5.75f * 5.75f), 4},
        // Scattered posts between a path's ends (not one line of sight through them).
        {"posts", {Rect(0, 0, 30, 30), Wall(9, 9, 10, 21), Wall(19, 9, 20, 21), Wall(14, 0, 15, 14)},
         {2, 0, 15}, {28, 0, 15}, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Application local(std::make_unique<MemoryStore>());
        local.AddScene({"nav", [](Scene&) {}});
        local.LoadScene(0);
        mesh = &local.activeScene().GetService<NavMesh>();
        mesh->Build({.regions = c.regions});
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath(c.from, c.to, kWalkable, path)) << c.name;
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << c.name;
        ExpectWalkable(path, kWalkable);
        const float length = PathLength(path);
        if (c.shortest > 0.0f) {
            EXPECT_GE(length, c.shortest - 0.01f) << c.name;
            EXPECT_LE(length, c.shortest * 1.02f) << c.name;
            EXPECT_EQ(path.corners.size(), c.corners) << c.name;
        } else {
            // No corner is wasted: dropping any one of them runs into a post.
            for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
                NavMeshHit hit;
                EXPECT_TRUE(mesh->Raycast(path.corners[i - 1], path.corners[i + 1], kWalkable, hit)) << c.name << i;
            }
        }
    }
}

// A goal in dear ground is walked to over cheap ground as far as that pays, then straight in:
// the search's crossing of the cost border is kept, and no stretch cuts across the dear ground.
TEST_F(NavMeshTest, DearGroundIsEnteredWhereItsWalkIsShortest)
{
    Build({.regions = {Rect(0, 0, 30, 20), Rect(10, 5, 20, 20, 3, 3.0f)}});
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({22, 0, 12}, {12, 0, 6}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    float dear = 0.0f;  // metres walked in the dear ground
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i], b = path.corners[i + 1];
        constexpr int kSteps = 200;
        for (int k = 0; k < kSteps; ++k) {
            const Vector3 p = Vector3::Lerp(a, b, (k + 0.5f) / kSteps);
            if (mesh->AreaAt(p) == 3) dear += Vector3::Distance(a, b) / kSteps;
        }
    }
    // Straight in would walk about 9 m of it; round its southern edge 1 m (plus a cell's play).
    EXPECT_LT(dear, 1.5f);
    EXPECT_NEAR(path.corners.back().x, 12.0f, 1e-3f);
}

TEST_F(NavMeshTest, RaycastStopsJustInsideTheBorderItMeets)
{
    Build({.regions = {Rect(0, 0, 20, 10), Wall(12, 0, 13, 10)}});
    NavMeshHit hit;
    EXPECT_TRUE(mesh->Raycast({2, 0, 5}, {18, 0, 5}, kWalkable, hit));
    EXPECT_NEAR(hit.position.x, 12.0f, 2e-3f);
    EXPECT_LT(hit.position.x, 12.0f);
    EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));
    EXPECT_NEAR(hit.distance, 10.0f, 2e-3f);
    EXPECT_TRUE(mesh->IsOnMask(hit.position, kWalkable));

    EXPECT_TRUE(mesh->Raycast({2, 0, 5}, {2, 0, 12}, kWalkable, hit));  // off the north edge
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    EXPECT_NEAR(hit.position.z, 10.0f, 2e-3f);

    EXPECT_FALSE(mesh->Raycast({2, 0, 5}, {11, 0, 1}, kWalkable, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.position, Vector3(11, 0, 1));
}

TEST_F(NavMeshTest, AgentRadiusKeepsTheGroundAwayFromWallsAndEdges)
{
    Build({.cellSize = 0.25f, .agentRadius = 0.5f, .regions = {Rect(0, 0, 10, 10), Wall(5, 0, 6, 6)}});
    EXPECT_EQ(mesh->AreaAt({0.3f, 0, 5}), -1);
    EXPECT_EQ(mesh->AreaAt({0.6f, 0, 5}), NavMesh::kWalkableArea);
    EXPECT_EQ(mesh->AreaAt({4.6f, 0, 3}), -1);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({5.5f, 0, 3}, 2.0f, kWalkable, hit));
    EXPECT_NEAR(std::abs(hit.position.x - 5.5f), 1.0f, 0.01f);
}

TEST_F(NavMeshTest, QueriesFailOnAnEmptyMeshOrFromOffTheMask)
{
    Build({});
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(mesh->isBuilt());
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 100.0f, NavMesh::kAllAreas, hit));
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);

    mesh->Build({.regions = {Rect(0, 0, 10, 10)}});
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 5}, {5, 0, 5}, NavMesh::kAllAreas, path)) << "start 5 m off";
    EXPECT_FALSE(mesh->CalculatePath({5, 0, 5}, {5, 0, 5}, kJump, path)) << "no ground of the mask";
    ASSERT_TRUE(mesh->CalculatePath({5, 0, 5}, {5, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_TRUE(mesh->Raycast({-1, 0, 5}, {5, 0, 5}, NavMesh::kAllAreas, hit)) << "a start off the mask is blocked";
}

}  // namespace

// The benchmarks' ranch: a short walk past a pair of trees just off the straight line, where a
// corridor of rectangles first went round the wrong way and left a corner well off the trees.
TEST_F(NavMeshTest, AShortWalkPastATreeStaysCloseToTheStraightLine)
{
    Build(ranchmap::Ranch(0.25f));
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(ranchmap::kShortFrom, ranchmap::kShortTo, ranchmap::kRanchMask, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // the straight line is blocked
    const float straight = Vector3::Distance(ranchmap::kShortFrom, ranchmap::kShortTo);
    EXPECT_LE(PathLength(path), 1.02f * straight);
    ExpectWalkable(path, ranchmap::kRanchMask);
}

// Queries reuse the mesh's scratch and the caller's path: once warm (each mask asked for once,
// the path as long as it gets), they allocate nothing.
TEST_F(NavMeshTest, WarmQueriesAllocateNothing)
{
    Build(ranchmap::Ranch(0.25f));
    struct Query {
        Vector3 from, to;
        int mask;
        NavMeshPathStatus status;
    };
    const Query queries[] = {
        {ranchmap::kAcrossFrom, ranchmap::kAcrossTo, ranchmap::kRanchMask, NavMeshPathStatus::Complete},
        {ranchmap::kShortFrom, ranchmap::kShortTo, ranchmap::kRanchMask, NavMeshPathStatus::Complete},
        {ranchmap::kUnreachableFrom, ranchmap::kUnreachableTo, ranchmap::kNoJumpMask, NavMeshPathStatus::Partial},
        {{60, 0, 112}, {62, 0, 111}, ranchmap::kRanchMask, NavMeshPathStatus::Complete},
    };
    NavMeshPath path;
    NavMeshHit hit;
    auto run = [&] {
        for (const Query& q : queries) {
            ASSERT_TRUE(mesh->CalculatePath(q.from, q.to, q.mask, path));
            EXPECT_EQ(path.status, q.status);
            mesh->SamplePosition(q.to, ranchmap::kSampleRadius, q.mask, hit);
            mesh->Raycast(path.corners.front(), q.to, q.mask, hit);
        }
    };
    run();
    const long before = AllocationCount();
    run();
    run();
    EXPECT_EQ(AllocationCount() - before, 0);
}
