// The rope tube: ring and triangle layout for n points and m sides, ring geometry and radii,
// local space, bounds, reuse of the arrays between rebuilds, and too few points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/feedback/TubeRenderer.h"

using engine::Vector3;

namespace {

// Builds rope tubes from lists of points and checks the mesh that comes out. The fixture puts a
// TubeRenderer with four sides and radius 0.5 on an object; tests change sides, radii or space
// first and then call SetPositions, which rebuilds the mesh from them. The results are read from
// the tube's own mesh, which the object's MeshFilter also shows. Most tubes run along the x axis,
// where a ring's place and radius can be read straight from the coordinates.
struct RopeTubeRendererTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    TubeRenderer* tube = nullptr;
    engine::GameObject* rope = nullptr;

    void SetUp() override
    {
        app.AddScene({"t", [this](engine::Scene& s) {
                          rope = &s.CreateObject("rope");
                          tube = &rope->AddComponent<TubeRenderer>();
                          tube->SetSides(4);
                          tube->_radiusOne = 0.5f;
                          tube->_radiusTwo = 0.5f;
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }

    const engine::Mesh& mesh() const { return *tube->_mesh; }
};

// Points one unit apart from the origin on. A count of 1 gives a line too short to make a tube.
std::vector<Vector3> AlongX(int n)
{
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i) points.push_back({static_cast<float>(i), 0.0f, 0.0f});
    return points;
}

// Rings on a tube along x stand across that axis, so this distance is the ring's radius.
float DistanceFromXAxis(const Vector3& v) { return std::sqrt(v.y * v.y + v.z * v.z); }

TEST_F(RopeTubeRendererTest, MakesItsHolderAndRendererAndShowsTheMeshThere)
{
    // SetUp added only the TubeRenderer, so a filter and a renderer found here were made by the
    // tube itself.
    auto* filter = rope->GetComponent<engine::MeshFilter>();
    auto* renderer = rope->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->mesh(), tube->_mesh.get());
    EXPECT_TRUE(renderer->enabled());
    tube->SetEnabled(false);
    EXPECT_FALSE(renderer->enabled());
    tube->SetEnabled(true);
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(RopeTubeRendererTest, SidesAreAtLeastThree)
{
    // Pairs of sides asked for and sides kept: anything below 3 is raised to 3, since fewer can't
    // enclose a tube.
    const int cases[][2] = {{0, 3}, {2, 3}, {3, 3}, {8, 8}};
    for (const auto& c : cases) {
        tube->SetSides(c[0]);
        EXPECT_EQ(tube->_sides, c[1]) << c[0];
    }
}

TEST_F(RopeTubeRendererTest, VertexAndIndexCountsForPointsAndSides)
{
    struct Case { int points, sides; };
    const Case cases[] = {{2, 3}, {2, 6}, {3, 4}, {5, 8}, {10, 3}};
    for (const Case& c : cases) {
        tube->SetSides(c.sides);
        tube->SetPositions(AlongX(c.points));
        EXPECT_EQ(mesh().vertexCount(), c.points * c.sides) << c.points << " x " << c.sides;
        // Each vertex has room for two triangles, six indices: 3 points with 4 sides give 12
        // vertices and 72 indices. The room is counted for every ring, although one ring fewer is
        // joined.
        EXPECT_EQ(mesh().triangles().size(), static_cast<std::size_t>(c.points * c.sides * 6));
        EXPECT_EQ(mesh().uv().size(), static_cast<std::size_t>(c.points * c.sides));
        EXPECT_EQ(mesh().normals().size(), static_cast<std::size_t>(c.points * c.sides));
    }
}

TEST_F(RopeTubeRendererTest, TrianglesJoinEachRingToThePreviousAndWrapAround)
{
    tube->SetSides(4);
    tube->SetPositions(AlongX(3));
    // Vertex v of a ring and w, the same side on the ring before, give the six indices w, next(v),
    // v, next(w), next(v), w, where next wraps within its own ring. With four sides a ring fills
    // 24 entries, so two joined rings end at 48 and the other 24 of the 72 are zeros, triangles
    // without area.
    const std::vector<int>& t = mesh().triangles();
    // Ring 1, k = 0: v = 4, w = 0.
    EXPECT_EQ((std::vector<int>(t.begin(), t.begin() + 6)), (std::vector<int>{0, 5, 4, 1, 5, 0}));
    // Ring 1, k = 3 wraps: v = 7, w = 3, next(v) = 4, next(w) = 0.
    EXPECT_EQ((std::vector<int>(t.begin() + 18, t.begin() + 24)), (std::vector<int>{3, 4, 7, 0, 4, 3}));
    // Ring 2, k = 0: v = 8, w = 4.
    EXPECT_EQ((std::vector<int>(t.begin() + 24, t.begin() + 30)), (std::vector<int>{4, 9, 8, 5, 9, 4}));
    // The last ring's share stays zero.
    for (std::size_t i = 48; i < t.size(); ++i) EXPECT_EQ(t[i], 0) << i;
}

TEST_F(RopeTubeRendererTest, RingsSitAroundTheirPointsWithTheRadiusAndUvsRunAlongTheTube)
{
    tube->SetSides(6);
    tube->SetPositions(AlongX(3));
    const auto& v = mesh().vertices();
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 6; ++k) {
            // Vertices are stored ring after ring, so side k of ring i is at i * 6 + k.
            const Vector3& p = v[static_cast<std::size_t>(i * 6 + k)];
            EXPECT_NEAR(p.x, static_cast<float>(i), 1e-5f) << i << "," << k;
            EXPECT_NEAR(DistanceFromXAxis(p), 0.5f, 1e-5f) << i << "," << k;
            const auto& uv = mesh().uv()[static_cast<std::size_t>(i * 6 + k)];
            // Across the ring u goes from 0 to 1 over sides 0 to 5, and along the tube v goes from
            // 0 to 1 over the three points.
            EXPECT_FLOAT_EQ(uv.x, static_cast<float>(k) / 5.0f);
            EXPECT_FLOAT_EQ(uv.y, static_cast<float>(i) / 2.0f);
        }
}

TEST_F(RopeTubeRendererTest, TwoRadiiBlendFromFirstToLastPoint)
{
    tube->_useTwoRadii = true;
    tube->_radiusOne = 0.2f;
    tube->_radiusTwo = 0.6f;
    tube->SetPositions(AlongX(3));
    const auto& v = mesh().vertices();
    // With four sides, vertices 0, 4 and 8 are the first of each ring. The middle point lies
    // halfway, so its radius is 0.2 + 0.5 * 0.4 = 0.4.
    EXPECT_NEAR(DistanceFromXAxis(v[0]), 0.2f, 1e-5f);
    EXPECT_NEAR(DistanceFromXAxis(v[4]), 0.4f, 1e-5f);
    EXPECT_NEAR(DistanceFromXAxis(v[8]), 0.6f, 1e-5f);
    tube->_useTwoRadii = false;
    tube->SetPositions(AlongX(3));
    // With the blend off the second radius is ignored, and the last ring falls back from 0.6 to
    // 0.2.
    EXPECT_NEAR(DistanceFromXAxis(mesh().vertices()[8]), 0.2f, 1e-5f);
}

TEST_F(RopeTubeRendererTest, WorldPointsAreTakenIntoTheObjectsSpaceAndBoundAsLocal)
{
    rope->transform().SetPosition({10.0f, 1.0f, 0.0f});
    tube->SetPositions(Vector3(10.0f, 1.0f, 0.0f), Vector3(14.0f, 1.0f, 0.0f));
    const engine::Bounds& b = mesh().bounds();
    // The object stands at (10, 1, 0), so the world points become x = 0 and x = 4 in its space.
    // The end rings stand across x and add no radius there.
    EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 4.0f, 1e-4f);
    EXPECT_LE(b.max.y, 0.5f + 1e-4f);
    EXPECT_GE(b.min.y, -0.5f - 1e-4f);
    // For r = 0.5 that span is about 0.707, just over the limit, whichever way the ring is turned.
    EXPECT_GT(b.max.y - b.min.y, 0.7f);  // a four-sided ring spans at least 2 r cos 45°

    tube->_useWorldSpace = false;
    tube->SetPositions(Vector3(10.0f, 1.0f, 0.0f), Vector3(14.0f, 1.0f, 0.0f));
    // The same points are now taken as local already, so the object's position is not subtracted.
    EXPECT_NEAR(mesh().bounds().min.x, 10.0f, 1e-4f);
}

TEST_F(RopeTubeRendererTest, RebuildsOfTheSameSizeReuseEveryArray)
{
    tube->SetPositions(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 5.0f));
    // Addresses of the arrays before the rebuilds. An array that had to be allocated anew would be
    // likely to show a different one afterwards.
    const Vector3* vertices = mesh().vertices().data();
    const int* triangles = mesh().triangles().data();
    const Vector3* normals = mesh().normals().data();
    const auto* uv = mesh().uv().data();
    const Vector3* own = tube->_vertices.data();
    // Unchanged addresses would also result if nothing were rebuilt; the growing version number
    // rules that out.
    const auto version = mesh().version();
    for (int i = 0; i < 5; ++i) {
        tube->SetPositions(Vector3(0.0f, 0.0f, 0.0f), Vector3(static_cast<float>(i), 1.0f, 5.0f));
        app.Frame(1.0 / 60.0);  // the per-frame rebuild as well
    }
    EXPECT_GT(mesh().version(), version);
    EXPECT_EQ(mesh().vertices().data(), vertices);
    EXPECT_EQ(mesh().triangles().data(), triangles);
    EXPECT_EQ(mesh().normals().data(), normals);
    EXPECT_EQ(mesh().uv().data(), uv);
    EXPECT_EQ(tube->_vertices.data(), own);
    // The end ring is tilted against z and may reach up to one radius past z = 5, so any value
    // from 5 to 6 passes.
    EXPECT_NEAR(mesh().bounds().max.z, 5.0f + 0.5f, 0.5f);  // follows the moved end
}

TEST_F(RopeTubeRendererTest, TooFewPointsEmptyTheDrawnMeshAndLaterPointsRebuildIt)
{
    tube->SetPositions(AlongX(3));
    // A single point has no direction to build along, so the old tube must vanish and not stay
    // drawn.
    tube->SetPositions(AlongX(1));
    EXPECT_EQ(mesh().vertexCount(), 0);
    EXPECT_TRUE(mesh().triangles().empty());
    // The mesh is emptied in place and stays bound to the filter, so later points show up without
    // binding it again.
    EXPECT_EQ(rope->GetComponent<engine::MeshFilter>()->mesh(), tube->_mesh.get());
    tube->SetPositions(AlongX(3));
    EXPECT_EQ(mesh().vertexCount(), 12);
    EXPECT_EQ(mesh().triangles().size(), 72u);
}

TEST_F(RopeTubeRendererTest, ShrinkingAndGrowingKeepTrianglesValid)
{
    // Goes down, up past the first size and down again. Indices left over from a longer tube would
    // point past the vertices of a shorter one, so both counts must fit exactly: 4 vertices and 24
    // indices per point.
    const int sizes[] = {5, 2, 7, 3};
    for (int n : sizes) {
        tube->SetPositions(AlongX(n));
        ASSERT_EQ(mesh().vertexCount(), n * 4) << n;
        ASSERT_EQ(mesh().triangles().size(), static_cast<std::size_t>(n * 24)) << n;
    }
}

}  // namespace
