#include "content/AmbientContent.h"

#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/ambient/FPSDisplay.h"
#include "progression/ambient/WaterFallHandler.h"
#include "progression/settings/Setting.h"

namespace {

constexpr const char* kWaterMaterial = "WaterfallWater";

// Just outside the north fence, near its east end: the cliff backs the far meadow, beyond the
// walk points and the fence the animals turn at, and faces south, toward the follow camera.
AmbientTuning MakeDefaultTuning()
{
    using namespace RanchLayout;
    constexpr float kDepth = 5.0f;        // rock and pool, front to back
    constexpr float kFenceClear = 0.4f;   // between the pool's rim and the fence
    const float northFence = -(kWildCentreNorth + kWildHalfLength);
    return {.waterfallPosition = {northFence - kFenceClear - kDepth * 0.5f, 0.0f, kWildHalfWidth - 6.0f},
            .waterfallYaw = 90.0f,  // local +z to world +x, south
            .waterfallSize = {8.0f, 7.0f, kDepth},
            .waterfallAnimationTime = 2.0f};
}

engine::Material& WaterMaterial(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Material>(kWaterMaterial)) return *existing;
    return assets.Create<engine::Material>(kWaterMaterial);
}

}  // namespace

const AmbientTuning& DefaultAmbientTuning()
{
    static const AmbientTuning tuning = MakeDefaultTuning();
    return tuning;
}

AmbientScene AddAmbientEffects(engine::Scene& scene, Setting* settings, const AmbientTuning& tuning)
{
    AmbientScene built;

    engine::GameObject& waterfall = scene.CreateObject("Waterfall");
    waterfall.SetLayer(RanchLayers::Obstacle);
    waterfall.transform().SetPosition(tuning.waterfallPosition);
    waterfall.transform().SetRotation(engine::Quaternion::Euler(0.0f, tuning.waterfallYaw, 0.0f));
    const engine::Vector3 size = tuning.waterfallSize;
    const engine::Vector3 centre{0.0f, size.y * 0.5f, 0.0f};
    auto& renderer = waterfall.AddComponent<engine::MeshRenderer>();
    renderer.model = "Waterfall";
    renderer.modelBounds = engine::Bounds::FromCenterExtents(centre, size * 0.5f);
    renderer.SetSharedMaterial(&WaterMaterial(scene.app().assets()));
    auto& rock = waterfall.AddComponent<engine::BoxCollider>();  // the hunter stops at the rock and pool
    rock.size = size;
    rock.center = centre;
    rock.isStatic = true;
    auto& handler = waterfall.AddComponent<WaterFallHandler>();
    handler.waterFallRenderer = &renderer;
    handler.animationTime = tuning.waterfallAnimationTime;
    built.waterfall = &waterfall;
    built.waterFallHandler = &handler;

    // Hidden until the setting shows it.
    engine::GameObject& overlay = scene.CreateObject("FPSDisplay");
    overlay.SetActive(false);
    overlay.AddComponent<FPSDisplay>();
    built.frameTimeDisplay = &overlay;
    if (settings) settings->SetFrameTimeDisplay(&overlay);
    return built;
}
