#pragma once
// The market's ground plan and its scene pieces: the eight pastures (fences, gate, ground, sign,
// pay pad, unload station's volume, customers' standing points, the animals' walk points), the
// customers' gate with its spawn and exit points, and a few trees and rocks. The places come
// from RanchLayout; the scene wiring (pasture components, customers, the cashier) is the ranch
// scene's (RanchContent.cpp).
//
// Each pasture's scene object sits on the middle of its gate: animals restored at start hop in
// from there, the tutorial points there, and its pay pad and unload station both lie on it.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animation;
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
struct NavMeshDescription;
}  // namespace engine
class WalkablePointsHandler;

// One pasture's ground plan, world metres.
struct PastureLayout {
    engine::Vector3 gate;  // the pasture's origin: the middle of the gate opening on the fence line
    float side = -1.0f;    // −1 west of the aisle, +1 east
    engine::Vector2 insideMin;  // the fenced rectangle (x, z)
    engine::Vector2 insideMax;
    engine::Vector3 sign;                       // the sign's foot, inside by the gate
    std::vector<engine::Vector3> standingPoints;  // customers' spots outside the fence
    std::vector<engine::Vector3> walkPoints;      // the animals' spots inside: one per animal it holds, and two spare
};

// The eight pastures in index order (pasture i holds the kind that becomes huntable i-th).
const std::vector<PastureLayout>& MarketPastureLayouts();

// Footprints of the trees and rocks standing in the market (x, z centre).
struct MarketProp {
    const char* model;  // "Tree" or "Rock"
    engine::Vector2 centre;
    engine::Vector2 footprint;  // blocked for walking, along x and z
};
const std::vector<MarketProp>& MarketProps();

// Paints the market's pieces over the walkable market floor: every pasture's inside as the
// Pasture area, its fences not walkable except the gate opening, and the cashier's booth and cash
// grid and the props not walkable. Call after the market's walkable region has been added.
void AddMarketNavRegions(engine::NavMeshDescription& navMesh);

// The scene pieces of one pasture, for its PastureHandler.
struct MarketPasture {
    engine::GameObject* root = nullptr;           // on the gate; the pasture's own object
    engine::GameObject* look = nullptr;           // pastureParent: ground, fences, gate, unload volume (inactive)
    engine::Animation* unlockAnimation = nullptr;  // myAnimation, on `look`: "PastureUnlock"
    engine::GameObject* pad = nullptr;            // unlockerObject: the pay pad (inactive)
    engine::GameObject* sign = nullptr;
    engine::Animation* signAnimation = nullptr;   // animalSignAnim: "PastureBillboardBounce"
    engine::SpriteRenderer* icon = nullptr;       // animalIcon, on the sign's board
    engine::GameObject* unloadStation = nullptr;  // the trigger volume on the gate, under `look`
    std::vector<engine::Transform*> standingPoints;
    WalkablePointsHandler* pointsHandler = nullptr;  // filled with the walk points, active
};

struct MarketScene {
    engine::Transform* root = nullptr;  // "Market", at the world's origin
    std::vector<MarketPasture> pastures;  // in index order
    std::vector<engine::Transform*> customerSpawnPoints;
    engine::Transform* customerExit = nullptr;  // its forward axis runs across the gate
};

// Adds the "Market" object with the pastures (all looking locked until their handlers say
// otherwise), the customers' gate and the props. iconSprites[i] is pasture i's sign picture
// ("FullIcon_<Kind>"); missing entries leave the board blank.
MarketScene AddMarket(engine::Scene& scene, const std::vector<std::string>& iconSprites);
