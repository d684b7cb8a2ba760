#pragma once
// The animals' templates (one per kind, pooled) and the wild-hunt spawner.
//
// Each template "Animal_<Kind>": the Animal on the root (layer RanchLayers::Animal) with a
// navigation agent on the kind's wild-hunt area, a trigger box as its body (so it never shoves
// the hunter), an animator playing "AnimalAnimator", and children for the drawn model (the kind's
// model name), the catch bar's anchor, the lasso's neck point and the lock sign's anchor; the view
// cone's side of the animal (AnimalColliderHelper) sits beside the body on the root.
#include <map>

#include "animals/AnimalKind.h"

namespace engine {
class AnimatorController;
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

// The animals' shared "AnimalAnimator" (made once per registry): bools "IsWalking", "IsRunning",
// "IsJumpLand", trigger "Jump", float "WlakSpeedCo"; states Idle, Walk, Run, Jump (from any state
// on "Jump", its clip "Jump" lasting jumpTime) and Land (a short clip once "IsJumpLand" is set,
// then Run, Walk or Idle as the bools say).
engine::AnimatorController& CreateAnimalAnimator(engine::Assets& assets, float jumpTime);

// Makes (or reuses) the eight templates and sets each AnimalInfo's animalPrefab. The graph's
// initial and remain states and the shared animator (its jump clip as long as the kinds'
// jumpTime) go to every template; the catch lessons' steps to the cows and giraffes (the steps
// are told about those catches only).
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
