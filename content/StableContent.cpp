#include "content/StableContent.h"

#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/WildHuntContent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshDescription.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "hunting/stable/HorseStable.h"
#include "hunting/stable/StableActionStation.h"

namespace {

using engine::Vector3;

// The shed: 4 m along x, 5 m along z, open toward the mat (−z).
const Vector3 kShedSize{4.0f, 3.5f, 5.0f};
constexpr float kWallThickness = 0.2f;
const Vector3 kStableHorseSize{1.0f, 2.0f, 2.4f};
constexpr float kStationHeight = 2.0f;  // the mat's volume reaches over a rider's head
// Yaws (degrees; +z turns toward +x): the horse looks out of the open front, the rider into the
// wild (north, −x).
constexpr float kStableHorseYaw = 180.0f;
constexpr float kRiderStartYaw = -90.0f;

engine::GameObject& AddModel(engine::Scene& scene, engine::Transform& parent, const char* name, const char* model,
                             Vector3 position, Vector3 size)
{
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.model = model;
    renderer.modelBounds = engine::Bounds::FromCenterExtents({0.0f, size.y * 0.5f, 0.0f}, size * 0.5f);
    return object;
}

// A wall of the shed, in the shed's space: stops the player like a fence does.
void AddWall(engine::GameObject& shed, Vector3 centre, Vector3 size)
{
    engine::GameObject& wall = shed.CreateChild("StableWall");
    wall.SetLayer(RanchLayers::Obstacle);
    wall.transform().SetLocalPosition(centre);
    auto& shape = wall.AddComponent<engine::BoxCollider>();
    shape.size = size;
    shape.center = {0.0f, size.y * 0.5f, 0.0f};
    shape.isStatic = true;
}

}  // namespace

const StableTuning& DefaultStableTuning()
{
    static const StableTuning tuning{
        .key = "HorseStable",
        .levelAvailability = 2,  // with the second pasture, beside the upgrade point: the tutorial's last two steps
        .stationActivationTime = 1.0f,  // long enough that riding across the mat does not swap
    };
    return tuning;
}

HorseStable& AddHorseStable(engine::Scene& scene, PlayerData& playerData, engine::GameObject& horseRider,
                            TutorialHelper* horseRiderTutorial, const StableTuning& tuning)
{
    RanchLayers::RegisterLayerNames();
    engine::GameObject& root = scene.CreateObject("HorseStable");
    root.transform().SetPosition(RanchLayout::StableBuilding());

    engine::GameObject& shed =
        AddModel(scene, root.transform(), "StableBuilding", "HorseStable", RanchLayout::StableBuilding(), kShedSize);
    const float halfX = kShedSize.x * 0.5f, halfZ = kShedSize.z * 0.5f, t = kWallThickness;
    AddWall(shed, {0.0f, 0.0f, halfZ - t * 0.5f}, {kShedSize.x, kShedSize.y, t});  // the back
    AddWall(shed, {-halfX + t * 0.5f, 0.0f, 0.0f}, {t, kShedSize.y, kShedSize.z});
    AddWall(shed, {halfX - t * 0.5f, 0.0f, 0.0f}, {t, kShedSize.y, kShedSize.z});

    engine::GameObject& horse =
        AddModel(scene, root.transform(), "StableHorse", "StableHorse", RanchLayout::StableBuilding(), kStableHorseSize);
    horse.transform().SetRotation(engine::Quaternion::Euler(0.0f, kStableHorseYaw, 0.0f));

    const float mat = RanchLayout::kStableStationSize;
    engine::GameObject& stationObject =
        AddModel(scene, root.transform(), "StableStation", "StableStation", RanchLayout::StableStation(), {mat, 0.03f, mat});
    stationObject.SetLayer(RanchLayers::Station);
    auto& volume = stationObject.AddComponent<engine::BoxCollider>();
    volume.size = {mat, kStationHeight, mat};
    volume.center = {0.0f, kStationHeight * 0.5f, 0.0f};
    volume.isTrigger = true;
    volume.isStatic = true;

    // The rider waits on the mat; the stable switches it off on its first frame.
    horseRider.transform().SetPosition(RanchLayout::StableStation());
    horseRider.transform().SetRotation(engine::Quaternion::Euler(0.0f, kRiderStartYaw, 0.0f));

    auto& stable = root.AddComponent<HorseStable>();
    stable.key = tuning.key;
    stable.levelAvailability = tuning.levelAvailability;
    stable.playerData = &playerData;
    stable.horseRiderObject = &horseRider;
    stable.horseIconInStable = &horse;
    stable.stationTr = &stationObject.transform();
    stable.horseRiderTutorial = horseRiderTutorial;

    auto& station = stationObject.AddComponent<StableActionStation>();
    station.horseStable = &stable;
    station.stationActivationTime = tuning.stationActivationTime;
    station.onStationAtivation.push_back([&station] { station.OnStableActivated(); });
    return stable;
}

void AddStableNavRegion(engine::NavMeshDescription& navMesh)
{
    const Vector3 c = RanchLayout::StableBuilding();
    const engine::Vector2 half{kShedSize.x * 0.5f, kShedSize.z * 0.5f};
    navMesh.regions.push_back(
        {.min = engine::Vector2(c.x, c.z) - half, .max = engine::Vector2(c.x, c.z) + half, .area = RanchNavAreas::NotWalkable});
}
