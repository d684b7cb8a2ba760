#include "content/WildHuntContent.h"

#include <algorithm>
#include <string>

#include "animals/NavMeshAreas.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "animals/spawning/WildHuntData.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "engine/assets/Assets.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

// The areas painted here are the ones the game's flags name.
static_assert(RanchNavAreas::Mask(RanchNavAreas::Walkable) == AreaMask(NavMeshAreas::Walkable));
static_assert(RanchNavAreas::Mask(RanchNavAreas::NotWalkable) == AreaMask(NavMeshAreas::NotWalkable));
static_assert(RanchNavAreas::Mask(RanchNavAreas::Jump) == AreaMask(NavMeshAreas::Jump));
static_assert(RanchNavAreas::Mask(RanchNavAreas::WildHunt) == AreaMask(NavMeshAreas::WildHunt));
static_assert(RanchNavAreas::Mask(RanchNavAreas::Pasture) == AreaMask(NavMeshAreas::Pasture));
static_assert(RanchNavAreas::NotWalkable == engine::NavMesh::kNotWalkableArea && RanchNavAreas::Jump == engine::NavMesh::kJumpArea);

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kCellSize = 0.5f;
constexpr float kAgentRadius = 0.5f;  // animals and customers keep half a metre off fences and gullies

// A count of lo..hi animals, each about as likely (the draw is truncated toward zero).
RandomInRanges Count(int lo, int hi) { return RandomInRanges{{Vector2(float(lo), float(hi) + 0.99f)}}; }

// The ground's edges, world x and z (north is −x).
struct WildBounds {
    float south, north, west, east;
};
WildBounds Bounds()
{
    using namespace RanchLayout;
    return {-(kWildCentreNorth - kWildHalfLength), -(kWildCentreNorth + kWildHalfLength), -kWildHalfWidth,
            kWildHalfWidth};
}

// Two gaps: one right across the north of the ground, cutting off a far meadow reached only by
// jumping, and a shorter ravine in the west of the main field that animals can walk around.
void AddGullies(WildHuntContent& content)
{
    const WildBounds b = Bounds();
    constexpr float kLanding = 1.5f;  // link ends lie this far from the gully's sides
    const WildHuntGully north{{-78.0f, b.west}, {-75.0f, b.east}};
    const WildHuntGully ravine{{-66.0f, -16.0f}, {-42.0f, -13.5f}};
    content.gullies = {north, ravine};

    for (const float z : {-18.0f, 0.0f, 18.0f})
        content.jumps.push_back({.start = {north.max.x + kLanding, 0.0f, z},
                                 .end = {north.min.x - kLanding, 0.0f, z},
                                 .width = 4.0f,
                                 .startToGully = {-1.0f, 0.0f, 0.0f},
                                 .landingDepth = kLanding});
    content.jumps.push_back({.start = {-54.0f, 0.0f, ravine.max.y + kLanding},
                             .end = {-54.0f, 0.0f, ravine.min.y - kLanding},
                             .width = 3.0f,
                             .startToGully = {0.0f, 0.0f, -1.0f},
                             .landingDepth = kLanding});
}

void DescribeNavMesh(WildHuntContent& content)
{
    using namespace RanchLayout;
    const WildBounds b = Bounds();
    engine::NavMeshDescription& d = content.navMesh;
    d.cellSize = kCellSize;
    d.agentRadius = kAgentRadius;
    d.linkSnapDistance = 1.0f;
    d.regions.push_back({.min = {-kMarketHalfSize, -kMarketHalfSize},
                         .max = {kMarketHalfSize, kMarketHalfSize},
                         .area = RanchNavAreas::Walkable});
    d.regions.push_back(
        {.min = {-kPathEnd, -kPathHalfWidth}, .max = {-kPathStart, kPathHalfWidth}, .area = RanchNavAreas::Walkable});
    d.regions.push_back({.min = {b.north, b.west}, .max = {b.south, b.east}, .area = RanchNavAreas::WildHunt});
    for (const WildHuntGully& g : content.gullies)
        d.regions.push_back({.min = g.min, .max = g.max, .area = RanchNavAreas::NotWalkable});
    for (const WildHuntJump& j : content.jumps)
        d.links.push_back({.start = j.start, .end = j.end, .width = j.width, .area = RanchNavAreas::Jump});
}

float DistanceToRect(float x, float z, const WildHuntGully& g)
{
    const float dx = std::max({g.min.x - x, 0.0f, x - g.max.x});
    const float dz = std::max({g.min.y - z, 0.0f, z - g.max.y});
    return Vector2(dx, dz).Magnitude();
}

// Staggered rows over the whole ground, two in the far meadow, none near a gully or a fence.
void PlaceWalkPoints(WildHuntContent& content)
{
    const WildBounds b = Bounds();
    constexpr float kFenceMargin = 2.5f;
    constexpr float kGullyMargin = 2.0f;
    const float rows[] = {-89.0f, -84.0f, -71.0f, -66.0f, -61.0f, -56.0f, -51.0f, -46.0f, -41.0f, -36.0f};
    int row = 0;
    for (const float x : rows) {
        const float first = (row++ % 2 == 0) ? -27.0f : -22.5f;
        for (float z = first; z <= b.east - kFenceMargin; z += 9.0f) {
            bool clear = x <= b.south - kFenceMargin && x >= b.north + kFenceMargin && z >= b.west + kFenceMargin;
            for (const WildHuntGully& g : content.gullies) clear = clear && DistanceToRect(x, z, g) >= kGullyMargin;
            if (clear) content.walkPoints.push_back({x, 0.0f, z});
        }
    }
}

engine::GameObject& AddBox(engine::Scene& scene, engine::Transform& parent, const std::string& name, Vector3 centre,
                           Vector3 size, int layer)
{
    engine::GameObject& box = scene.CreateObject(name, &parent);
    box.SetLayer(layer);
    box.transform().SetPosition(centre);
    box.transform().SetLocalScale(size);
    auto& shape = box.AddComponent<engine::BoxCollider>();  // unit box, scaled with the object
    shape.isStatic = true;
    shape.isTrigger = true;  // answers rays only: pushes nobody, the hunter walks through
    return box;
}

// Just outside the fences, so the escape's edge ray meets them at the boundary. The south one
// also spans the path's mouth: animals turn there too.
void AddEdges(engine::Scene& scene, engine::Transform& parent)
{
    const WildBounds b = Bounds();
    constexpr float kGap = 0.15f;  // the fence's half thickness
    constexpr float kThickness = 1.0f, kHeight = 1.2f;
    const float out = kGap + kThickness * 0.5f;
    const float lengthX = (b.south - b.north) + 2.0f * (kGap + kThickness);
    const float lengthZ = (b.east - b.west) + 2.0f * (kGap + kThickness);
    const float midX = (b.south + b.north) * 0.5f, midZ = (b.west + b.east) * 0.5f;
    AddBox(scene, parent, "Edge_North", {b.north - out, kHeight * 0.5f, midZ}, {kThickness, kHeight, lengthZ},
           RanchLayers::WildEdge);
    AddBox(scene, parent, "Edge_South", {b.south + out, kHeight * 0.5f, midZ}, {kThickness, kHeight, lengthZ},
           RanchLayers::WildEdge);
    AddBox(scene, parent, "Edge_West", {midX, kHeight * 0.5f, b.west - out}, {lengthX, kHeight, kThickness},
           RanchLayers::WildEdge);
    AddBox(scene, parent, "Edge_East", {midX, kHeight * 0.5f, b.east + out}, {lengthX, kHeight, kThickness},
           RanchLayers::WildEdge);
}

// At each end of a link, a box from the end to the gully's side as wide as the link: its face
// away from the gully is where the escape's jump ray meets it, its normal pointing back.
void AddJumpPoints(engine::Scene& scene, engine::Transform& parent, const WildHuntContent& content)
{
    constexpr float kHeight = 1.0f;
    for (std::size_t i = 0; i < content.jumps.size(); ++i) {
        const WildHuntJump& j = content.jumps[i];
        const bool alongX = j.startToGully.x != 0.0f;
        const Vector3 size = alongX ? Vector3(j.landingDepth, kHeight, j.width) : Vector3(j.width, kHeight, j.landingDepth);
        const Vector3 lift(0.0f, kHeight * 0.5f, 0.0f);
        const std::string stem = "JumpPoint_" + std::to_string(i);
        AddBox(scene, parent, stem + "_Start", j.start + j.startToGully * (j.landingDepth * 0.5f) + lift, size,
               RanchLayers::JumpPoint);
        AddBox(scene, parent, stem + "_End", j.end - j.startToGully * (j.landingDepth * 0.5f) + lift, size,
               RanchLayers::JumpPoint);
    }
}

void AddGullyFloors(engine::Scene& scene, engine::Transform& parent, const WildHuntContent& content)
{
    constexpr float kThickness = 0.01f;
    for (const WildHuntGully& g : content.gullies) {
        engine::GameObject& gully = scene.CreateObject("Gully", &parent);
        gully.transform().SetPosition({(g.min.x + g.max.x) * 0.5f, kThickness * 0.5f, (g.min.y + g.max.y) * 0.5f});
        gully.transform().SetLocalScale({g.max.x - g.min.x, kThickness, g.max.y - g.min.y});
        auto& renderer = gully.AddComponent<engine::MeshRenderer>();
        renderer.model = "Gully";
        renderer.color = engine::Color(0.36f, 0.25f, 0.16f);
    }
}

}  // namespace

const std::vector<std::vector<WildHuntAnimalTuning>>& DefaultWildHuntLevels()
{
    using K = AnimalKind;
    // The first catch lesson needs three cows in the field at level 1, the second three giraffes
    // at level 2. Each level but the last also shows one or two of the next level's kind, last in
    // spawn order: the player meets its lock sign and sees what the next pasture brings. At most
    // 32 animals at once, well under the number of walk points.
    static const std::vector<std::vector<WildHuntAnimalTuning>> levels = {
        {{K::Cow, Count(6, 8)}, {K::Giraffe, Count(1, 2)}},
        {{K::Cow, Count(4, 6)}, {K::Giraffe, Count(4, 6)}, {K::Zebra, Count(1, 2)}},
        {{K::Cow, Count(3, 5)}, {K::Giraffe, Count(3, 5)}, {K::Zebra, Count(4, 6)}, {K::Ostrich, Count(1, 2)}},
        {{K::Cow, Count(3, 4)}, {K::Giraffe, Count(3, 4)}, {K::Zebra, Count(3, 5)}, {K::Ostrich, Count(4, 6)},
         {K::Elephant, Count(1, 2)}},
        {{K::Cow, Count(2, 4)}, {K::Giraffe, Count(2, 4)}, {K::Zebra, Count(3, 4)}, {K::Ostrich, Count(3, 5)},
         {K::Elephant, Count(3, 4)}, {K::Gemsbok, Count(1, 2)}},
        {{K::Cow, Count(2, 4)}, {K::Giraffe, Count(2, 4)}, {K::Zebra, Count(2, 4)}, {K::Ostrich, Count(3, 4)},
         {K::Elephant, Count(3, 4)}, {K::Gemsbok, Count(3, 5)}, {K::Peacock, Count(1, 2)}},
        {{K::Cow, Count(2, 4)}, {K::Giraffe, Count(2, 4)}, {K::Zebra, Count(2, 4)}, {K::Ostrich, Count(2, 4)},
         {K::Elephant, Count(2, 4)}, {K::Gemsbok, Count(3, 4)}, {K::Peacock, Count(3, 5)}, {K::Rhino, Count(1, 2)}},
        {{K::Cow, Count(2, 4)}, {K::Giraffe, Count(2, 4)}, {K::Zebra, Count(2, 4)}, {K::Ostrich, Count(2, 4)},
         {K::Elephant, Count(2, 4)}, {K::Gemsbok, Count(2, 4)}, {K::Peacock, Count(3, 4)}, {K::Rhino, Count(3, 4)}},
    };
    return levels;
}

WildHuntContent CreateWildHuntContent(engine::Assets& assets)
{
    WildHuntContent content;
    content.levels = DefaultWildHuntLevels();
    WildHuntData* data = assets.Find<WildHuntData>("WildHuntData");
    if (!data) data = &assets.Create<WildHuntData>("WildHuntData");
    data->LevelAnimalsData.clear();
    for (const auto& level : content.levels) {
        WildHuntData::WildHuntAnimals entry;
        for (const WildHuntAnimalTuning& kind : level) entry.AnimalsData.push_back({.count = kind.count});
        data->LevelAnimalsData.push_back(std::move(entry));
    }
    content.wildHuntData = data;
    AddGullies(content);
    DescribeNavMesh(content);
    PlaceWalkPoints(content);
    return content;
}

void AssignWildHuntAnimalInfos(const WildHuntContent& content, const std::function<AnimalInfo*(AnimalKind)>& infoOf)
{
    auto& entries = content.wildHuntData->LevelAnimalsData;
    for (std::size_t i = 0; i < entries.size() && i < content.levels.size(); ++i)
        for (std::size_t k = 0; k < entries[i].AnimalsData.size() && k < content.levels[i].size(); ++k)
            entries[i].AnimalsData[k].animalInfo = infoOf(content.levels[i][k].kind);
}

WalkablePointsHandler& AddWildHuntGround(engine::Scene& scene, const WildHuntContent& content)
{
    scene.GetService<engine::NavMesh>().Build(content.navMesh);
    RanchLayers::RegisterLayerNames();
    engine::Transform& root = scene.CreateObject("WildHunt").transform();
    AddGullyFloors(scene, root, content);

    // Built inactive and filled before it comes alive, so its free list starts with every point
    // whether this runs inside a scene build or later.
    engine::GameObject& pointsObject = scene.CreateObject("WalkablePoints", &root);
    pointsObject.SetActive(false);
    pointsObject.transform().SetPosition(RanchLayout::WildCentre());
    auto& handler = pointsObject.AddComponent<WalkablePointsHandler>();
    for (std::size_t i = 0; i < content.walkPoints.size(); ++i) {
        engine::GameObject& point = scene.CreateObject("WalkPoint_" + std::to_string(i), &pointsObject.transform());
        point.transform().SetPosition(content.walkPoints[i]);
        handler.allWalkablePoints.push_back(&point.transform());
    }
    pointsObject.SetActive(true);

    AddEdges(scene, scene.CreateObject("WildEdges", &root).transform());
    AddJumpPoints(scene, scene.CreateObject("JumpPoints", &root).transform(), content);
    return handler;
}
