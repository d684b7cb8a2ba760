#pragma once
// The wild-hunt ground's designer data and scene pieces: which animals each level brings, the
// ranch's navigation mesh (market and path walkable, the wild-hunt ground, its gullies with
// jump links), the wild-hunt walk points, the edge shapes on its boundary and the jump points
// at both ends of every link.
//
// Navigation areas of the ranch (the mask bit of area i is 1 << i): Walkable 0 (market, path),
// NotWalkable 1 (the gullies), Jump 2 (the links), WildHunt 3, Pasture 4. Pastures are not
// painted here: whoever places them appends one RanchNavAreas::Pasture rectangle per pasture to
// navMesh.regions (after the market's, so it paints over it) before AddWildHuntGround.
#include <functional>
#include <vector>

#include "animals/AnimalKind.h"
#include "core/tools/RandomInRanges.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshDescription.h"

namespace engine {
class Assets;
class Scene;
}  // namespace engine
class AnimalInfo;
class WalkablePointsHandler;
class WildHuntData;

namespace RanchNavAreas {
constexpr int Walkable = 0;
constexpr int NotWalkable = 1;
constexpr int Jump = 2;
constexpr int WildHunt = 3;
constexpr int Pasture = 4;
constexpr int Mask(int area) { return 1 << area; }
}  // namespace RanchNavAreas

// One kind in a level's field: how many of it the spawn passes keep there.
struct WildHuntAnimalTuning {
    AnimalKind kind;
    RandomInRanges count;
};

// A gap across the wild-hunt ground, a rectangle on the ground plane (x, z).
struct WildHuntGully {
    engine::Vector2 min;
    engine::Vector2 max;
};

// A jump link over a gully and the place of its jump-point shape at each end.
struct WildHuntJump {
    engine::Vector3 start;
    engine::Vector3 end;
    float width;
    engine::Vector3 startToGully;  // unit direction from `start` toward the gully (end side: its reverse)
    float landingDepth;            // distance from each end to the gully's side
};

struct WildHuntContent {
    WildHuntData* wildHuntData = nullptr;  // "WildHuntData": entry i serves level i + 1
    // The kinds behind wildHuntData's entries, in the same order (AssignWildHuntAnimalInfos).
    std::vector<std::vector<WildHuntAnimalTuning>> levels;
    engine::NavMeshDescription navMesh;  // the whole ranch's ground
    std::vector<WildHuntGully> gullies;
    std::vector<WildHuntJump> jumps;  // navMesh.links in the same order
    std::vector<engine::Vector3> walkPoints;
};

// Levels 1..8: each level adds the next kind in AnimalKind order (level 1 cows, level 2 cows and
// giraffes for the second catch lesson, ... level 8 all eight), fewer of each as the kinds grow
// so the field stays readable on a phone. Levels 1..7 also bring one or two animals of the next
// level's kind, which show the lock sign until the player reaches that level.
const std::vector<std::vector<WildHuntAnimalTuning>>& DefaultWildHuntLevels();

// The WildHuntData asset (reused when it exists; its entries are then refilled) and the ground.
// The entries' animalInfo stay empty until AssignWildHuntAnimalInfos.
WildHuntContent CreateWildHuntContent(engine::Assets& assets);
// Fills every entry's animalInfo with infoOf(kind); a null answer leaves the entry empty.
void AssignWildHuntAnimalInfos(const WildHuntContent& content, const std::function<AnimalInfo*(AnimalKind)>& infoOf);

// Builds the scene's navigation mesh from content.navMesh and adds the "WildHunt" object with
// the gully floors, the walk points and their handler, the edge shapes (RanchLayers::WildEdge)
// and the jump points (RanchLayers::JumpPoint). Returns the wild-hunt area's points handler.
WalkablePointsHandler& AddWildHuntGround(engine::Scene& scene, const WildHuntContent& content);
