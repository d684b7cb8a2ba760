// Code-built meshes: checked setters, bounds, normals and the change counter a client relies on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// A flat fan on the ground, as the view cone draws it: centre, then points from left to right.
const std::vector<Vector3> kFan = {{0, 0, 0}, {-1, 0, 2}, {0, 0, 2.5f}, {1, 0, 2}};
const std::vector<int> kFanTriangles = {0, 1, 2, 0, 2, 3};

}  // namespace

TEST(Mesh, EveryChangeBumpsTheVersionAndReadsDoNot)
{
    Mesh mesh;
    Mesh other;
    EXPECT_NE(mesh.id(), other.id());
    std::uint32_t seen = mesh.version();
    auto changed = [&] {
        const bool bumped = mesh.version() != seen;
        seen = mesh.version();
        return bumped;
    };

    mesh.SetVertices(kFan);
    EXPECT_TRUE(changed());
    mesh.SetTriangles(kFanTriangles);
    EXPECT_TRUE(changed());
    mesh.RecalculateNormals();
    EXPECT_TRUE(changed());
    mesh.SetUVs(std::vector<Vector2>(4));
    EXPECT_TRUE(changed());
    (void)mesh.vertices();
    (void)mesh.bounds();
    EXPECT_FALSE(changed());
    mesh.Clear();
    EXPECT_TRUE(changed());
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}));  // rejected: no vertices
    EXPECT_FALSE(changed());
}

TEST(Mesh, TrianglesComputeTheBoundsAndClearEmptiesThem)
{
    Mesh mesh;
    mesh.SetVertices(kFan);
    EXPECT_EQ(mesh.bounds().max, Vector3::zero());  // vertices alone leave the bounds alone
    mesh.SetTriangles(kFanTriangles);
    EXPECT_EQ(mesh.bounds().min, Vector3(-1, 0, 0));
    EXPECT_EQ(mesh.bounds().max, Vector3(1, 0, 2.5f));
    EXPECT_EQ(mesh.bounds().extents(), Vector3(1, 0, 1.25f));

    mesh.SetVertices({{0, 0, 0}, {-1, 0, 2}, {0, 0, 2.5f}, {4, 1, 2}});
    EXPECT_EQ(mesh.bounds().max.x, 1.0f);  // stale until recomputed
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds().max, Vector3(4, 1, 2.5f));

    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(mesh.bounds().min, Vector3::zero());
    EXPECT_EQ(mesh.bounds().max, Vector3::zero());
}

TEST(Mesh, SettersRejectWhatDoesNotFitAndKeepTheOldData)
{
    Mesh mesh;
    mesh.SetVertices(kFan);
    mesh.SetTriangles(kFanTriangles);

    EXPECT_FALSE(mesh.SetTriangles({0, 1}));        // not whole triangles
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));     // past the vertices
    EXPECT_FALSE(mesh.SetTriangles({0, -1, 2}));    // negative
    EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}}));  // the triangles use vertex 3
    EXPECT_FALSE(mesh.SetNormals(std::vector<Vector3>(3)));
    EXPECT_FALSE(mesh.SetUVs(std::vector<Vector2>(5)));
    EXPECT_EQ(mesh.vertices(), kFan);
    EXPECT_EQ(mesh.triangles(), kFanTriangles);
}

TEST(Mesh, ResizingInTheSafeOrderWorks)
{
    // Growing: vertices first. Shrinking: triangles first. The other order is refused.
    Mesh mesh;
    ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    mesh.SetUVs({{0, 0}, {0, 1}, {1, 0}});

    EXPECT_FALSE(mesh.SetTriangles(kFanTriangles));
    ASSERT_TRUE(mesh.SetVertices(kFan));
    ASSERT_TRUE(mesh.SetTriangles(kFanTriangles));
    ASSERT_EQ(mesh.uv().size(), 4u);  // kept one per vertex, the new one zero
    EXPECT_EQ(mesh.uv()[2], Vector2(1, 0));
    EXPECT_EQ(mesh.uv()[3], Vector2(0, 0));

    EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(mesh.uv().size(), 3u);
}

TEST(Mesh, NormalsOfAFanOnTheGroundPointUp)
{
    Mesh mesh;
    std::vector<Vector3> vertices = kFan;
    vertices.push_back({5, 5, 5});  // no triangle uses it
    mesh.SetVertices(vertices);
    mesh.SetTriangles(kFanTriangles);
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh.normals()[i].x, 0.0f, 1e-6f) << i;
        EXPECT_NEAR(mesh.normals()[i].y, 1.0f, 1e-6f) << i;
        EXPECT_NEAR(mesh.normals()[i].z, 0.0f, 1e-6f) << i;
    }
    EXPECT_EQ(mesh.normals()[4], Vector3::zero());

    // Reversed winding faces down.
    mesh.SetTriangles({0, 2, 1});
    mesh.RecalculateNormals();
    EXPECT_NEAR(mesh.normals()[0].y, -1.0f, 1e-6f);
}
