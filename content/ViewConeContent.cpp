#include "content/ViewConeContent.h"

#include "content/RanchLayers.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "hunting/view/FieldOfView.h"

const ViewConeTuning& HunterViewConeValues()
{
    static const ViewConeTuning tuning{
        .viewRadius = 7.7f,   // about a third of a phone screen's width of ground ahead (7.3 m
                              // before the hunter's chest, counted from the node behind it)
        .viewAngle = 70.0f,   // wide enough to pick an animal without aiming precisely
        .huntingCapacityAtOnce = 1,
        .targetMask = engine::LayerMask::GetMask({RanchLayers::Animal}),
        .obstacleMask = engine::LayerMask::GetMask({RanchLayers::Obstacle}),
        .meshResolution = 0.5f,  // a ray every 2 degrees: a smooth rim, few casts per frame
        .edgeResolveIterations = 4,  // the cut edge within 1/16 of a ray gap
        .edgeDstThreshold = 0.5f,
        .maskCutawayDst = 0.1f,
        // Just above the grass, so the drawn cone lies on the ground and an animal close by is
        // not seen at a steep downward angle; at the hunter's heels, so the cone is already
        // 0.3 m wide under the body and an animal the hunter runs onto stays in sight.
        .nodePosition = {0.0f, 0.1f, -0.4f},
    };
    return tuning;
}

const ViewConeTuning& RiderViewConeValues()
{
    static const ViewConeTuning tuning = [] {
        ViewConeTuning t = HunterViewConeValues();
        // The rider sits higher and moves faster: 9.3 m before the horse's middle. The node sits
        // at the horse's tail, so an animal under the horse (its turning circle is about a metre)
        // is inside the cone, which is 0.8 m wide either side under the saddle.
        t.viewRadius = 10.5f;
        t.nodePosition = {0.0f, 0.1f, -1.2f};
        return t;
    }();
    return tuning;
}

engine::Material& CreateViewConeMaterial(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Material>("ViewConeMaterial")) return *existing;
    auto& material = assets.Create<engine::Material>("ViewConeMaterial");
    material.color = {1.0f, 0.93f, 0.55f, 0.35f};  // a pale sunlit yellow the ground shows through
    return material;
}

FieldOfView& AddViewCone(engine::GameObject& character, engine::Assets& assets, const ViewConeTuning& tuning)
{
    engine::GameObject& node = character.CreateChild("FieldOfView");
    node.transform().SetLocalPosition(tuning.nodePosition);
    auto& filter = node.AddComponent<engine::MeshFilter>();
    auto& renderer = node.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(&CreateViewConeMaterial(assets));
    renderer.SetEnabled(false);  // shown once something is in sight
    auto& fov = node.AddComponent<FieldOfView>();
    fov.renderer = &renderer;
    fov.viewMeshFilter = &filter;
    fov.huntingCapacityAtOnce = tuning.huntingCapacityAtOnce;
    fov.viewRadius = tuning.viewRadius;
    fov.viewAngle = tuning.viewAngle;
    fov.targetMask = tuning.targetMask;
    fov.obstacleMask = tuning.obstacleMask;
    fov.meshResolution = tuning.meshResolution;
    fov.edgeResolveIterations = tuning.edgeResolveIterations;
    fov.edgeDstThreshold = tuning.edgeDstThreshold;
    fov.maskCutawayDst = tuning.maskCutawayDst;
    return fov;
}
