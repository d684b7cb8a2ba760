#include "content/RanchGroundContent.h"

#include <string>

#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr float kFloorThickness = 0.2f;
constexpr float kFenceHeight = 1.2f;
constexpr float kFenceThickness = 0.3f;

// A static box drawn as `model`, its top face at y = top.
engine::GameObject& AddSlab(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                            const std::string& model, Vector3 centre, Vector3 size, int layer, Color color)
{
    engine::GameObject& slab = scene.CreateObject(name, &parent);
    slab.SetLayer(layer);
    slab.transform().SetLocalPosition(centre);
    slab.transform().SetLocalScale(size);
    auto& renderer = slab.AddComponent<engine::MeshRenderer>();
    renderer.model = model;
    renderer.color = color;
    auto& shape = slab.AddComponent<engine::BoxCollider>();  // unit box, scaled with the object
    shape.isStatic = true;
    return slab;
}

void AddFloor(engine::Scene& scene, engine::Transform& parent, const std::string& name, const std::string& model,
              float centreX, float centreZ, float halfWidth, float halfDepth, int layer, Color color)
{
    AddSlab(scene, parent, name, model, {centreX, -kFloorThickness * 0.5f, centreZ},
            {halfWidth * 2.0f, kFloorThickness, halfDepth * 2.0f}, layer, color);
}

// A straight fence from a to b (on the ground plane, along x or along z).
void AddFence(engine::Scene& scene, engine::Transform& parent, float ax, float az, float bx, float bz)
{
    const float length = Vector3(bx - ax, 0, bz - az).Magnitude();
    if (length <= 0.0f) return;
    const bool alongX = ax != bx;
    const Vector3 size = alongX ? Vector3(length, kFenceHeight, kFenceThickness) : Vector3(kFenceThickness, kFenceHeight, length);
    AddSlab(scene, parent, "Fence", "Fence", {(ax + bx) * 0.5f, kFenceHeight * 0.5f, (az + bz) * 0.5f}, size,
            RanchLayers::Obstacle, Color(0.55f, 0.36f, 0.2f));
}

}  // namespace

void AddRanchGround(engine::Scene& scene)
{
    using namespace RanchLayout;
    RanchLayers::RegisterLayerNames();
    engine::Transform& ground = scene.CreateObject("Ground").transform();

    // North is −x: distances north become negative x.
    const float m = kMarketHalfSize, gap = kPathHalfWidth;
    const float pathHalfLength = (kPathEnd - kPathStart) * 0.5f;
    AddFloor(scene, ground, "MarketFloor", "Floor_Market", 0, 0, m, m, RanchLayers::MarketFloor,
             Color(0.55f, 0.75f, 0.35f));
    AddFloor(scene, ground, "Path", "Floor_Path", -(kPathStart + pathHalfLength), 0, pathHalfLength, gap,
             RanchLayers::WildHuntFloor, Color(0.78f, 0.66f, 0.45f));
    AddFloor(scene, ground, "WildHuntFloor", "Floor_WildHunt", -kWildCentreNorth, 0, kWildHalfLength, kWildHalfWidth,
             RanchLayers::WildHuntFloor, Color(0.7f, 0.62f, 0.3f));

    // Market fence, open where the path leaves to the north and at the customers' gate in the south.
    AddFence(scene, ground, m, -m, m, -kMarketGateHalfWidth);
    AddFence(scene, ground, m, kMarketGateHalfWidth, m, m);
    AddFence(scene, ground, -m, -m, m, -m);
    AddFence(scene, ground, -m, m, m, m);
    AddFence(scene, ground, -m, -m, -m, -gap);
    AddFence(scene, ground, -m, gap, -m, m);
    // Path sides.
    AddFence(scene, ground, -kPathStart, -gap, -kPathEnd, -gap);
    AddFence(scene, ground, -kPathStart, gap, -kPathEnd, gap);
    // Wild-hunt ground, open where the path arrives from the south.
    const float south = -(kWildCentreNorth - kWildHalfLength), north = -(kWildCentreNorth + kWildHalfLength);
    const float w = kWildHalfWidth;
    AddFence(scene, ground, north, -w, north, w);
    AddFence(scene, ground, north, -w, south, -w);
    AddFence(scene, ground, north, w, south, w);
    AddFence(scene, ground, south, -w, south, -gap);
    AddFence(scene, ground, south, gap, south, w);
}
