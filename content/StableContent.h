#pragma once
// The horse stable by the path's mouth: the shed with its horse, the straw mat in front of it
// that swaps the hunter on foot for the horse rider, and where the rider starts.
//
// Wiring, in the ranch scene builder (after both characters exist):
//   AddHorseStable(scene, *playerData, riderObject, tutorial.horseRider);
// and, with the other navigation regions at load time:
//   AddStableNavRegion(wildHunt.navMesh);
#include <string>

namespace engine {
class GameObject;
class Scene;
struct NavMeshDescription;
}  // namespace engine
class HorseStable;
class PlayerData;
class TutorialHelper;

struct StableTuning {
    std::string key;                // the saved flag's stem
    int levelAvailability;          // the stable stands from this level on
    float stationActivationTime;    // seconds on the mat before the swap
};
const StableTuning& DefaultStableTuning();

// "HorseStable" (hidden until its level): the "HorseStable" shed at RanchLayout::StableBuilding()
// with walls that stop the player, "StableHorse" standing inside, and the "StableStation" mat at
// RanchLayout::StableStation(). The rider is put on the mat, heading into the wild.
// horseRiderTutorial: the tutorial's horse step, or null.
HorseStable& AddHorseStable(engine::Scene& scene, PlayerData& playerData, engine::GameObject& horseRider,
                            TutorialHelper* horseRiderTutorial, const StableTuning& tuning = DefaultStableTuning());

// Animals walk round the shed, not through its walls.
void AddStableNavRegion(engine::NavMeshDescription& navMesh);
