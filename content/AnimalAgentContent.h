#pragma once
// The animals' templates (one per kind, pooled) and the wild-hunt spawner.
//
// Each template "Animal_<Kind>": the Animal on the root (layer RanchLayers::Animal) with a
// navigation agent on the kind's wild-hunt area, a trigger box as its body (so it never shoves
// the hunter), an animator, and children for the drawn model (the kind's model name), the catch
// bar's anchor, the lasso's neck point and the lock sign's anchor; the view cone's side of the
// animal (AnimalColliderHelper) sits beside the body on the root.
#include <map>

#include "animals/AnimalKind.h"

namespace engine {
class Assets;
class Scene;
}  // namespace engine
class Animal;
class AnimalSpawner;
class PlayerData;
class SplashData;
class WalkablePointsHandler;
struct AnimalContent;
struct AnimalStateGraph;
struct TutorialSteps;
struct WildHuntContent;

// Makes (or reuses) the eight templates and sets each AnimalInfo's animalPrefab. The graph's
// initial and remain states go to every template; the catch lessons' steps to the cows and
// giraffes (the steps are told about those catches only).
std::map<AnimalKind, Animal*> CreateAnimalPrefabs(engine::Assets& assets, const AnimalContent& animals,
                                                  const AnimalStateGraph& graph, PlayerData& playerData,
                                                  SplashData& animalSplash, const TutorialSteps& tutorial);

// A stand-in graph while the behaviours' graph is not wired: "AnimalIdleOnly", one state without
// actions or transitions (animals stand on their spawn points), and its remain marker.
AnimalStateGraph CreateIdleOnlyAnimalGraph(engine::Assets& assets);

// The "AnimalSpawner" object (the wild animals' parent) on the wild-hunt ground. Call after
// CreateAnimalPrefabs (the spawner maps the templates on its first frame). Every kind of
// `animals` is also listed as an extra, so a pasture of any kind gets animals.
AnimalSpawner& AddAnimalSpawner(engine::Scene& scene, const WildHuntContent& wildHunt,
                                WalkablePointsHandler& pointsHandler, PlayerData& playerData,
                                const AnimalContent& animals, const TutorialSteps& tutorial);
