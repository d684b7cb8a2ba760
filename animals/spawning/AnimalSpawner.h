#pragma once
// Keeps the wild-hunt ground stocked with the kinds the player's level lists: a spawn pass at
// the start (level above 0), on every pasture unlock and 30 s after the previous pass tops each
// kind up to a freshly drawn target (never removes any). Also answers the pastures' requests for
// fresh animals and marks the field's first cows and giraffes as the catch lessons' targets.
//
// Past the designer data's limits nothing crashes and no animal goes missing:
//   - a level past the table gets its last entry (WildHuntData);
//   - more animals than walk points: the points handler lends a point a second time;
//   - a kind that no level lists takes its template from extraAnimalInfos; a kind without any
//     template gets no animals (the answer array is shorter), and no count is raised for it;
//   - entries without an AnimalInfo are skipped.
#include <map>
#include <optional>
#include <vector>

#include "animals/AnimalKind.h"
#include "core/events/LegacyGameEvent.h"
#include "core/events/SpawnAnimalEvent.h"
#include "core/tools/Timer.h"
#include "engine/scene/Component.h"

class Animal;
class AnimalInfo;
class PlayerData;
class TutorialHelper;
class WalkablePointsHandler;
class WildHuntData;

class AnimalSpawner : public engine::Component {
public:
    static constexpr float kSpawnPassInterval = 30.0f;  // seconds of game time

    PlayerData* playerData = nullptr;
    WildHuntData* wildHuntData = nullptr;
    WalkablePointsHandler* pointsHandler = nullptr;
    TutorialHelper* firstCatchTutorialHelper = nullptr;
    TutorialHelper* secondCatchTutorialHelper = nullptr;
    // Kinds only the pastures ask for (in no level entry); the level entries win.
    std::vector<AnimalInfo*> extraAnimalInfos;
    std::map<AnimalKind, Animal*> animalPrefabs;  // built on the first frame
    std::map<AnimalKind, std::vector<Animal*>> tutorialAnimalsInField;  // oldest first
    std::map<AnimalKind, int> currentAnimalsInField;
    std::optional<Timer> animalsSpawnerTimer;  // empty until the first pass

    // Answer of SpawnAnimalEvent: placed on nothing yet (the caller calls SetInitialPos).
    SpawnedAnimals SpawnAnimals(SpawnAnimalRequest values);
    void SpawnAnimalsInStart();
    void OnAnimalHunted(AnimalInfo* info);
    void CheckForTutorial(const LegacyGameEvent::Parameters& parameters);
    Animal* GetAnimalPrefab(AnimalKind kind) const;  // null for a kind without template
    void AddTutorialAnimals(Animal* animal);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int PlayerLevel() const;
    LegacyGameEvent* listenedActionsEvent_ = nullptr;
    bool registered_ = false;
};
