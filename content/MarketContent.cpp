#include "content/MarketContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animals/spawning/WalkablePointsHandler.h"
#include "content/PastureContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/WildHuntContent.h"
#include "engine/anim/Animation.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshDescription.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float kFenceHeight = 1.2f;
constexpr float kFenceThickness = 0.3f;
constexpr float kGatePost = 1.6f;  // the gate model's posts stand this far either side of the middle
const Color kFenceColor(0.86f, 0.76f, 0.6f);

// A pasture's own frame: `along` runs with its gate side (world x), `in` from the gate side into
// the pasture (negative: out into the aisle).
struct PastureFrame {
    RanchLayout::PasturePlace place;
    Vector3 At(float along, float in) const { return place.gate + Vector3(along, 0.0f, place.side * in); }
    Vector2 Ground(float along, float in) const
    {
        const Vector3 p = At(along, in);
        return {p.x, p.z};
    }
};

// Customers stand on the gate side facing the gate: three 1.3 m off the fence, the fourth a step
// further out (the cashier's booth beside one row's end leaves no room behind a customer there).
// Their bought animals first head for the spot a metre behind them and then stay a little further
// back, so that spot must be open ground: the aisle is, the three-metre walks between two rows are
// not (their fences' blocked strips leave a one-metre lane).
constexpr float kStandOff = 1.3f;

int PastureCapacityOf(int index)
{
    const auto& tunings = DefaultPastureTunings();
    return index < static_cast<int>(tunings.size()) ? tunings[static_cast<std::size_t>(index)].pastureCapacity : 0;
}

PastureLayout MakePastureLayout(int index)
{
    using namespace RanchLayout;
    const PastureFrame f{PastureAt(index)};
    const float halfFrontage = kPastureFrontage * 0.5f;
    PastureLayout layout;
    layout.gate = f.place.gate;
    layout.side = f.place.side;
    const Vector2 a = f.Ground(-halfFrontage, 0.0f), b = f.Ground(halfFrontage, kPastureDepth);
    layout.insideMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    layout.insideMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    layout.sign = f.At(2.7f, 0.8f);

    layout.standingPoints = {f.At(-3.4f, -kStandOff), f.At(-2.3f, -kStandOff), f.At(2.3f, -kStandOff),
                             f.At(1.9f, -kStandOff - 1.2f)};

    // Every animal the pasture can hold keeps a walk point of its own and two more stay free to
    // walk to: spots on a 5 × 4 grid over the inside, clear of the fences' blocked strips, taken
    // in a checkerboard first so that any number of them spreads over the whole pasture.
    const std::size_t wanted = static_cast<std::size_t>(std::max(PastureCapacityOf(index), 0)) + 2;
    constexpr float kAlong[] = {-2.8f, -1.4f, 0.0f, 1.4f, 2.8f};
    constexpr float kIn[] = {1.6f, 3.0f, 4.4f, 5.8f};
    for (const int parity : {0, 1})
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                if ((r + c) % 2 == parity && layout.walkPoints.size() < wanted)
                    layout.walkPoints.push_back(f.At(kAlong[c], kIn[r]));
    return layout;
}

void AddNotWalkable(engine::NavMeshDescription& d, Vector2 centre, Vector2 size)
{
    d.regions.push_back({.min = centre - size * 0.5f, .max = centre + size * 0.5f, .area = RanchNavAreas::NotWalkable});
}
void AddNotWalkableSpan(engine::NavMeshDescription& d, Vector2 a, Vector2 b)
{
    d.regions.push_back({.min = {std::min(a.x, b.x), std::min(a.y, b.y)},
                         .max = {std::max(a.x, b.x), std::max(a.y, b.y)},
                         .area = RanchNavAreas::NotWalkable});
}

engine::GameObject& AddModel(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                             const std::string& model, Vector3 position, Color color = Color::white())
{
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.model = model;
    renderer.color = color;
    return object;
}

// A static box shape on the object, its own size (the object keeps a unit scale).
engine::BoxCollider& AddShape(engine::GameObject& object, Vector3 size, Vector3 centre, bool trigger, int layer)
{
    object.SetLayer(layer);
    auto& shape = object.AddComponent<engine::BoxCollider>();
    shape.size = size;
    shape.center = centre;
    shape.isTrigger = trigger;
    shape.isStatic = true;
    return shape;
}

// A fence from a to b on the ground (along x or along z), drawn as the unit "Fence" box.
void AddFence(engine::Scene& scene, engine::Transform& parent, Vector3 a, Vector3 b)
{
    const Vector3 span = b - a;
    const float length = span.Magnitude();
    if (length <= 0.0f) return;
    const bool alongX = std::abs(span.x) > std::abs(span.z);
    engine::GameObject& fence =
        AddModel(scene, parent, "Fence", "Fence", (a + b) * 0.5f + Vector3(0.0f, kFenceHeight * 0.5f, 0.0f), kFenceColor);
    fence.transform().SetLocalScale(alongX ? Vector3(length, kFenceHeight, kFenceThickness)
                                           : Vector3(kFenceThickness, kFenceHeight, length));
    AddShape(fence, {1.0f, 1.0f, 1.0f}, {}, false, RanchLayers::Obstacle);  // unit box, scaled with the object
}

MarketPasture AddPasture(engine::Scene& scene, engine::Transform& parent, int index, const PastureLayout& layout,
                         const std::string& iconSprite)
{
    using namespace RanchLayout;
    const PastureFrame f{PastureAt(index)};
    const float halfFrontage = kPastureFrontage * 0.5f;
    const Vector2 insideCentre = (layout.insideMin + layout.insideMax) * 0.5f;
    const Vector2 insideSize = layout.insideMax - layout.insideMin;
    MarketPasture pasture;

    engine::GameObject& root = scene.CreateObject("Pasture_" + std::to_string(index), &parent);
    root.transform().SetPosition(layout.gate);
    pasture.root = &root;

    // While locked only a faint patch marks the place; the unlocked look covers it.
    engine::GameObject& outline = AddModel(scene, root.transform(), "PastureOutline", "Floor_Market",
                                           {insideCentre.x, 0.005f, insideCentre.y}, Color(0.62f, 0.8f, 0.42f));
    outline.transform().SetLocalScale({insideSize.x, 0.01f, insideSize.y});

    // The unlocked look: ground, fences, gate and the unload station's volume on the gate.
    engine::GameObject& look = scene.CreateObject("PastureLook", &root.transform());
    look.SetActive(false);
    pasture.look = &look;
    auto& pop = look.AddComponent<engine::Animation>();
    pop.clip = engine::AnimationClip{.name = "PastureUnlock", .length = 0.6f};
    pop.playAutomatically = false;  // plays on the unlock only, not on every start
    pasture.unlockAnimation = &pop;

    engine::GameObject& ground =
        AddModel(scene, look.transform(), "PastureGround", "PastureGround", {insideCentre.x, 0.01f, insideCentre.y});
    ground.transform().SetLocalScale({insideSize.x, 0.02f, insideSize.y});
    AddFence(scene, look.transform(), f.At(-halfFrontage, kPastureDepth), f.At(halfFrontage, kPastureDepth));
    AddFence(scene, look.transform(), f.At(-halfFrontage, 0.0f), f.At(-halfFrontage, kPastureDepth));
    AddFence(scene, look.transform(), f.At(halfFrontage, 0.0f), f.At(halfFrontage, kPastureDepth));
    AddFence(scene, look.transform(), f.At(-halfFrontage, 0.0f), f.At(-kGatePost, 0.0f));
    AddFence(scene, look.transform(), f.At(kGatePost, 0.0f), f.At(halfFrontage, 0.0f));
    AddModel(scene, look.transform(), "PastureGate", "PastureGate", layout.gate);  // opening along x, facing the aisle

    engine::GameObject& station = scene.CreateObject("UnloadStation", &look.transform());
    station.transform().SetPosition(layout.gate);
    AddShape(station, {kGateWidth, 2.0f, kGateWidth}, {0.0f, 1.0f, 0.0f}, true, RanchLayers::Station);
    pasture.unloadStation = &station;

    // The pay pad on the gate, shown while the pasture waits to be bought.
    engine::GameObject& pad = AddModel(scene, root.transform(), "PayPad", "PayPad", layout.gate);
    pad.SetActive(false);
    AddShape(pad, {2.6f, 1.0f, 2.6f}, {0.0f, 0.5f, 0.0f}, true, RanchLayers::Station);
    pasture.pad = &pad;

    // The sign inside by the gate, its board toward the camera (south), the kind's picture on it.
    engine::GameObject& sign = AddModel(scene, root.transform(), "PastureSign", "PastureSign", layout.sign);
    sign.transform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    auto& bounce = sign.AddComponent<engine::Animation>();
    bounce.clip = engine::AnimationClip{.name = "PastureBillboardBounce", .length = 0.4f};
    bounce.playAutomatically = false;
    pasture.sign = &sign;
    pasture.signAnimation = &bounce;
    engine::GameObject& board = scene.CreateObject("SignIcon", &sign.transform());
    board.transform().SetLocalPosition({0.0f, 2.3f, 0.06f});
    auto& icon = board.AddComponent<engine::SpriteRenderer>();
    icon.sprite = iconSprite;
    icon.size = {0.85f, 0.85f};
    pasture.icon = &icon;

    engine::Transform& standing = scene.CreateObject("StandingPoints", &root.transform()).transform();
    for (std::size_t i = 0; i < layout.standingPoints.size(); ++i) {
        engine::GameObject& point = scene.CreateObject("StandingPoint_" + std::to_string(i), &standing);
        point.transform().SetPosition(layout.standingPoints[i]);
        pasture.standingPoints.push_back(&point.transform());
    }

    // Built inactive and filled before it comes alive, so its free list starts with every point.
    engine::GameObject& walk = scene.CreateObject("WalkablePoints", &root.transform());
    walk.SetActive(false);
    walk.transform().SetPosition({insideCentre.x, 0.0f, insideCentre.y});
    auto& handler = walk.AddComponent<WalkablePointsHandler>();
    for (std::size_t i = 0; i < layout.walkPoints.size(); ++i) {
        engine::GameObject& point = scene.CreateObject("WalkPoint_" + std::to_string(i), &walk.transform());
        point.transform().SetPosition(layout.walkPoints[i]);
        handler.allWalkablePoints.push_back(&point.transform());
    }
    walk.SetActive(true);
    pasture.pointsHandler = &handler;
    return pasture;
}

// The arch over the opening in the south fence, and a shape across the opening outside it: the
// hunter stays in the market, customers come and go inside the arch.
void AddCustomerGate(engine::Scene& scene, engine::Transform& parent, MarketScene& market)
{
    using namespace RanchLayout;
    engine::GameObject& gate = AddModel(scene, parent, "MarketGate", "MarketGate", MarketGate());
    gate.transform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));  // its opening along world z
    engine::GameObject& bar = scene.CreateObject("MarketGateBar", &parent);
    bar.transform().SetPosition(MarketGate() + Vector3(0.5f, 0.0f, 0.0f));
    AddShape(bar, {0.3f, 2.0f, 2.0f * kMarketGateHalfWidth + 0.6f}, {0.0f, 1.0f, 0.0f}, false, RanchLayers::Obstacle);

    for (int i = 0; i < kCustomerSpawnPointCount; ++i) {
        engine::GameObject& point = scene.CreateObject("CustomerSpawnPoint_" + std::to_string(i), &parent);
        point.transform().SetPosition(CustomerSpawnPoint(i));
        market.customerSpawnPoints.push_back(&point.transform());
    }
    engine::GameObject& exit = scene.CreateObject("CustomerExit", &parent);
    exit.transform().SetPosition(CustomerExit());
    exit.transform().SetForward({0.0f, 0.0f, 1.0f});  // leaving customers spread across the opening
    market.customerExit = &exit.transform();
}

void AddProps(engine::Scene& scene, engine::Transform& parent)
{
    for (const MarketProp& prop : MarketProps()) {
        engine::GameObject& object =
            AddModel(scene, parent, prop.model, prop.model, {prop.centre.x, 0.0f, prop.centre.y});
        AddShape(object, {prop.footprint.x, 2.0f, prop.footprint.y}, {0.0f, 1.0f, 0.0f}, false, RanchLayers::Obstacle);
    }
}

}  // namespace

const std::vector<PastureLayout>& MarketPastureLayouts()
{
    static const std::vector<PastureLayout> layouts = [] {
        std::vector<PastureLayout> all;
        for (int i = 0; i < RanchLayout::kPastureCount; ++i) all.push_back(MakePastureLayout(i));
        return all;
    }();
    return layouts;
}

const std::vector<MarketProp>& MarketProps()
{
    // Behind the pastures (the strips between their back fences and the market fence) and in the
    // south corners; none in the aisle or the walks between the rows.
    static const std::vector<MarketProp> props = [] {
        const Vector2 tree{0.6f, 0.6f}, rock{1.4f, 1.2f};
        std::vector<MarketProp> all;
        for (const float side : {-1.0f, 1.0f}) {
            for (const float x : {-18.0f, -6.5f, 4.5f, 15.5f}) all.push_back({"Tree", {x, side * 17.5f}, tree});
            for (const float x : {-11.5f, 9.5f}) all.push_back({"Rock", {x, side * 19.5f}, rock});
            if (side > 0.0f) all.push_back({"Tree", {-1.0f, side * 20.0f}, tree});  // the west one: the world exit's gate
            all.push_back({"Rock", {20.5f, side * 16.0f}, rock});
        }
        return all;
    }();
    return props;
}

void AddMarketNavRegions(engine::NavMeshDescription& d)
{
    using namespace RanchLayout;
    const float t = kFenceThickness * 0.5f, halfFrontage = kPastureFrontage * 0.5f, halfGate = kGateWidth * 0.5f;
    for (int i = 0; i < kPastureCount; ++i) {
        const PastureLayout& layout = MarketPastureLayouts()[i];
        d.regions.push_back({.min = layout.insideMin, .max = layout.insideMax, .area = RanchNavAreas::Pasture});
        const PastureFrame f{PastureAt(i)};
        AddNotWalkableSpan(d, f.Ground(-halfFrontage - t, kPastureDepth - t), f.Ground(halfFrontage + t, kPastureDepth + t));
        AddNotWalkableSpan(d, f.Ground(-halfFrontage - t, -t), f.Ground(-halfFrontage + t, kPastureDepth + t));
        AddNotWalkableSpan(d, f.Ground(halfFrontage - t, -t), f.Ground(halfFrontage + t, kPastureDepth + t));
        AddNotWalkableSpan(d, f.Ground(-halfFrontage - t, -t), f.Ground(-halfGate, t));
        AddNotWalkableSpan(d, f.Ground(halfGate, -t), f.Ground(halfFrontage + t, t));
    }
    const Vector3 booth = CashierPosition(), grid = CashGridCentre();
    AddNotWalkable(d, {booth.x, booth.z}, CashierBoothSize());
    AddNotWalkable(d, {grid.x, grid.z}, CashGridSize());
    for (const MarketProp& prop : MarketProps()) AddNotWalkable(d, prop.centre, prop.footprint);
}

MarketScene AddMarket(engine::Scene& scene, const std::vector<std::string>& iconSprites)
{
    RanchLayers::RegisterLayerNames();
    MarketScene market;
    engine::Transform& root = scene.CreateObject("Market").transform();
    market.root = &root;
    for (int i = 0; i < RanchLayout::kPastureCount; ++i) {
        const std::string sprite = i < static_cast<int>(iconSprites.size()) ? iconSprites[i] : std::string();
        market.pastures.push_back(AddPasture(scene, root, i, MarketPastureLayouts()[i], sprite));
    }
    AddCustomerGate(scene, root, market);
    AddProps(scene, scene.CreateObject("MarketProps", &root).transform());
    return market;
}
