// Renderer state: shared and own materials, and world bounds of each kind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Every test starts in a loaded, empty scene, so Object() can create objects at once. The scene
// owns them; tests hold only references.
struct RendererTest : testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    void SetUp() override
    {
        app.AddScene({"s", [](Scene&) {}});
        app.LoadScene(0);
    }
    GameObject& Object(const Vector3& position = Vector3::zero())
    {
        GameObject& go = app.activeScene().CreateObject("o");
        go.transform().SetPosition(position);
        return go;
    }
};

// Scaling and rotating leave small float errors, so each axis gets a tolerance instead of an exact
// match.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST_F(RendererTest, ASharedMaterialMovesEveryRendererThatUsesIt)
{
    Material& water = app.assets().Create<Material>("Water");
    auto& a = Object().AddComponent<MeshRenderer>();
    auto& b = Object().AddComponent<LineRenderer>();
    auto& other = Object().AddComponent<MeshRenderer>();
    a.SetSharedMaterial(&water);
    b.SetSharedMaterial(&water);

    // Changed once on the material, never on a renderer: a and b see it because both point at the
    // same object.
    water.SetTextureOffset("_MainTex", {0.0f, 0.25f});  // what a scrolling waterfall does
    EXPECT_EQ(a.sharedMaterial()->mainTextureOffset, Vector2(0.0f, 0.25f));
    EXPECT_EQ(b.sharedMaterial()->mainTextureOffset, Vector2(0.0f, 0.25f));
    EXPECT_EQ(other.sharedMaterial(), nullptr);
}

TEST_F(RendererTest, OwnMaterialIsACopyThatScrollsAlone)
{
    Material& rope = app.assets().Create<Material>("Rope");
    rope.color = Color(0.5f, 0.25f, 0.0f);
    rope.mainTextureScale = {4.0f, 1.0f};
    auto& line = Object().AddComponent<LineRenderer>();
    auto& neighbour = Object().AddComponent<LineRenderer>();
    line.SetSharedMaterial(&rope);
    neighbour.SetSharedMaterial(&rope);

    // The first material() call copies the shared material and makes the renderer use the copy,
    // which is why sharedMaterial() returns own below. Later calls return that same copy. The
    // neighbour still points at rope, so scrolling own moves neither of them.
    Material& own = line.material();
    EXPECT_EQ(&line.material(), &own);  // made once
    EXPECT_NE(&own, &rope);
    EXPECT_EQ(own.name(), "Rope");
    EXPECT_EQ(own.color, rope.color);
    EXPECT_EQ(own.mainTextureScale, Vector2(4.0f, 1.0f));
    EXPECT_EQ(line.sharedMaterial(), &own);

    own.mainTextureOffset = {1.5f, 0.0f};
    EXPECT_EQ(rope.mainTextureOffset, Vector2::zero());
    EXPECT_EQ(neighbour.sharedMaterial()->mainTextureOffset, Vector2::zero());

    // Pointing the renderer elsewhere leaves code holding the copy with a live material.
    line.SetSharedMaterial(&rope);
    EXPECT_EQ(line.sharedMaterial(), &rope);
    own.mainTextureOffset = {2.0f, 0.0f};
    EXPECT_EQ(own.mainTextureOffset.x, 2.0f);
}

TEST_F(RendererTest, TexturePropertiesByName)
{
    Material m("Fence");
    m.SetTextureOffset("_MainTex", {0.5f, 0.0f});
    m.SetTextureScale("_MainTex", {2.0f, 2.0f});
    m.SetTextureOffset("_DetailTex", {0.0f, 3.0f});
    // "_MainTex" reaches the public main texture fields; other names are kept in a separate table.
    EXPECT_EQ(m.mainTextureOffset, Vector2(0.5f, 0.0f));
    EXPECT_EQ(m.mainTextureScale, Vector2(2.0f, 2.0f));
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vector2(0.0f, 3.0f));
    // Only the offset was set for this name, so its scale stays at the default of 1.
    EXPECT_EQ(m.GetTextureScale("_DetailTex"), Vector2(1.0f, 1.0f));
    EXPECT_EQ(m.GetTextureOffset("_Unknown"), Vector2::zero());
    // Just "_DetailTex" is stored: "_MainTex" isn't counted, and asking for "_Unknown" added no
    // entry.
    EXPECT_EQ(m.otherTextures().size(), 1u);
}

TEST_F(RendererTest, MeshRendererBoundsComeFromTheMeshOrTheModel)
{
    GameObject& customer = Object({10, 0, 0});
    customer.transform().SetLocalScale({2, 2, 2});
    auto& body = customer.AddComponent<MeshRenderer>();
    body.model = "Customer";
    body.modelBounds = Bounds::FromCenterExtents({0, 1, 0}, {0.3f, 1.0f, 0.4f});
    EXPECT_EQ(body.mesh(), nullptr);
    // The local box is scaled by 2 and then moved by 10 along x: the centre height goes from 1 to
    // 2, and the extents 0.3, 1 and 0.4 become 0.6, 2 and 0.8.
    ExpectNear(body.bounds().center(), {10, 2, 0});
    ExpectNear(body.bounds().extents(), {0.6f, 2.0f, 0.8f});  // half the customer's depth is z: 0.8

    // A turned object: the world box holds the turned model.
    customer.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // A quarter turn about y swaps the x and z extents.
    ExpectNear(body.bounds().extents(), {0.8f, 2.0f, 0.6f});

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Once a filter supplies a mesh, its bounds win over modelBounds, although model is still set.
    // The mesh spans 0 to 1 in x and z, so scale 2 and the offset of 10 give x from 10 to 12 and z
    // from 0 to 2.
    customer.AddComponent<MeshFilter>().SetMesh(mesh);
    // Back to no rotation, or the expected box below would be a turned one.
    customer.transform().SetRotation(Quaternion());
    EXPECT_EQ(body.mesh(), mesh.get());
    ExpectNear(body.bounds().min, {10, 0, 0});
    ExpectNear(body.bounds().max, {12, 0, 2});
}

TEST_F(RendererTest, LineAndSpriteBounds)
{
    GameObject& go = Object({0, 0, 5});
    auto& line = go.AddComponent<LineRenderer>();
    line.SetWidth(0.2f);
    // The count has to come first, because SetPosition ignores an index at or past it.
    line.SetPositionCount(2);
    line.SetPosition(0, {1, 0, 0});
    line.SetPosition(1, {3, 0, 4});
    line.SetPosition(2, {100, 100, 100});  // outside: ignored
    EXPECT_EQ(line.positionCount(), 2);
    // Half the width, 0.1, is added on every side: the smallest x is 1 - 0.1 = 0.9 and the largest
    // z is 4 + 0.1 = 4.1. The object's own z of 5 plays no part while the points are in world
    // space.
    ExpectNear(line.bounds().min, {0.9f, -0.1f, -0.1f});
    ExpectNear(line.bounds().max, {3.1f, 0.1f, 4.1f});
    line.useWorldSpace = false;  // now the points move with the object
    // Now the object's z counts: 5 - 0.1 = 4.9.
    ExpectNear(line.bounds().min, {0.9f, -0.1f, 4.9f});

    auto& area = Object({0, 0.1f, 0}).AddComponent<SpriteRenderer>();
    area.drawMode = SpriteDrawMode::Sliced;
    area.size = {3.0f, 2.0f};
    area.transform().SetLocalEulerAngles({90, 0, 0});  // lying on the ground
    // Half of 3 by 2 is 1.5 by 1. The turn about x lays the sprite's height along z and leaves no
    // thickness in y.
    ExpectNear(area.bounds().extents(), {1.5f, 0.0f, 1.0f});
}
