// The waterfall's place: beyond the wild-hunt ground's north fence at its east end, clear of
// every walk point, facing the ground, and solid; in the running game its water scrolls and the
// frame-time overlay shows in the HUD when the player has turned it on.
#include <gtest/gtest.h>

#include <memory>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "content/AmbientContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/WildHuntContent.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "progression/ambient/WaterFallHandler.h"

// Only the ambient effects are added to this scene. The wild-hunt content is created just to
// supply the walk points that the waterfall's box is measured against.
TEST(AmbientContentTest, WaterfallStandsBehindTheNorthFenceAtItsEastEndClearOfTheWalkPoints)
{
    using namespace RanchLayout;
    engine::Application app(std::make_unique<engine::MemoryStore>());
    const WildHuntContent wild = CreateWildHuntContent(app.assets());
    // Filled by reference from the scene's setup function, so its pointers can be read only once
    // the scene has been loaded below.
    AmbientScene ambient;
    app.AddScene({"t", [&ambient](engine::Scene& s) { ambient = AddAmbientEffects(s, nullptr); }});
    app.LoadScene(0);
    // The collider's world bounds are read below, so a frame has to run first to put the shapes in
    // place.
    app.Frame(0.05);

    engine::GameObject& waterfall = *ambient.waterfall;
    auto* shape = waterfall.GetComponent<engine::BoxCollider>();
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->isTrigger) << "the hunter stops at it";
    EXPECT_TRUE(shape->isStatic);
    EXPECT_EQ(waterfall.layer(), RanchLayers::Obstacle);
    const engine::Bounds box = shape->bounds();
    // North is negative x here, so the fence's x is negated and "beyond it" means smaller x. The
    // box's max.x is its side nearest the ground.
    const float northFence = -(kWildCentreNorth + kWildHalfLength);
    EXPECT_LT(box.max.x, northFence) << "beyond the fence the animals turn at";
    EXPECT_GT(box.min.z, 0.0f) << "in the east";
    EXPECT_LE(box.max.z, kWildHalfWidth) << "within the ground's width";
    EXPECT_NEAR(box.size().x, 5.0f, 0.01f) << "its depth runs north-south";
    EXPECT_NEAR(box.size().z, 8.0f, 0.01f) << "its width runs along the fence";
    // The gap is measured along x alone, from the box's south side. Each point must therefore lie
    // over 2 units south of it, even one far off to the side in z.
    for (const engine::Vector3& p : wild.walkPoints) EXPECT_GT(p.x - box.max.x, 2.0f) << p.x << ", " << p.z;
    // The water and pool (the model's +z) face south, toward the ground and the camera.
    const engine::Vector3 front = waterfall.transform().forward();
    // A forward vector has length 1, so x near 1 already forces y and z to be near 0.
    EXPECT_NEAR(front.x, 1.0f, 1e-5f);

    auto* renderer = waterfall.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->model, "Waterfall");
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name(), "WaterfallWater");
    EXPECT_EQ(ambient.waterFallHandler->waterFallRenderer, renderer);
    EXPECT_FLOAT_EQ(ambient.waterFallHandler->animationTime, 2.0f);
    EXPECT_FALSE(ambient.frameTimeDisplay->activeSelf()) << "no settings: the overlay stays hidden";
}

TEST(AmbientContentTest, TheRanchShowsTheScrollingWaterfallAndTheOverlayOnceTurnedOn)
{
    constexpr int kWidth = 1080, kHeight = 1920;
    auto store = std::make_unique<engine::MemoryStore>();
    // Saved before the host is built, so the game starts with the overlay already turned on.
    store->SetInt("#SAVE_KEY#_ShowFrameTime", 1);
    GameHost host(std::move(store), 3, kWidth, kHeight);
    host.Run(1.0);

    RenderSnapshot snapshot;
    BuildRenderSnapshot(host, snapshot);
    const SnapshotUiElement* overlay = nullptr;
    // The label is found by its ending, as the figures before it vary. The size check comes first
    // because the subtraction would wrap around on shorter text.
    for (const SnapshotUiElement& e : snapshot.ui)
        if (e.text.size() > 5 && e.text.compare(e.text.size() - 5, 5, "  fps") == 0) overlay = &e;
    ASSERT_NE(overlay, nullptr) << "no frame-time label in the HUD";
    EXPECT_EQ(overlay->x, 0.0f);
    // Heights count up from the bottom edge: an overlay 38 high must have y at 1882 to end at
    // 1920.
    EXPECT_EQ(overlay->y + overlay->height, static_cast<float>(kHeight)) << "along the top edge";
    EXPECT_EQ(overlay->height, 38.0f);
    bool drawn = false;
    for (const SnapshotObject& o : snapshot.objects) drawn = drawn || o.model == "Waterfall";
    EXPECT_TRUE(drawn);

    engine::GameObject* waterfall = host.app().activeScene().Find("Waterfall");
    ASSERT_NE(waterfall, nullptr);
    // The same material is read before and after the run, so the scrolling has to change it in
    // place.
    const engine::Material* water = waterfall->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    const float before = water->GetTextureOffset("_MainTex").y;
    host.Run(0.5);
    const float after = water->GetTextureOffset("_MainTex").y;
    // Only a difference is asked for, not an increase, so an offset that wraps within 0 to 1 still
    // passes.
    EXPECT_NE(after, before) << "the water runs";
    EXPECT_GE(after, 0.0f);
    EXPECT_LE(after, 1.0f);
}
