/*
 * Keeps the number of wild animals per kind up to randomly drawn targets. Start maps each kind to
 * a template and joins the events; a spawn pass then compares the count of each listed kind with
 * its target and has SpawnAnimals make the shortfall. Here the count rises in a pass and falls in
 * OnAnimalHunted, so animals made for other callers of SpawnAnimals are not added to it. A pass
 * also files cows and giraffes as lesson targets, and CheckForTutorial prunes those lists and
 * moves the two catch lessons on.
 */
#include "animals/spawning/AnimalSpawner.h"

#include <algorithm>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/WildHuntData.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/FirstAnimalsSpawnEvent.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

void MapTemplate(std::map<AnimalKind, Animal*>& prefabs, const AnimalInfo* info)
{
    if (!info || !info->animalPrefab) return;
    prefabs.emplace(info->animalKind, info->animalPrefab);  // the first occurrence wins
}

}  // namespace

void AnimalSpawner::Start()
{
    for (const WildHuntData::WildHuntAnimals& level : wildHuntData->LevelAnimalsData)
        for (const WildHuntData::WildHuntAnimal& entry : level.AnimalsData)
            MapTemplate(animalPrefabs, entry.animalInfo);
    // Has to follow the level entries: emplace leaves an existing key alone, so a template from
    // this list is used only for a kind that no level has mapped.
    for (const AnimalInfo* info : extraAnimalInfos) MapTemplate(animalPrefabs, info);

    SpawnAnimalEvent::Register(SpawnAnimalEvent::Callback::Bind<&AnimalSpawner::SpawnAnimals>(this));
    FirstAnimalsSpawnEvent::Register(FirstAnimalsSpawnEvent::Callback::Bind<&AnimalSpawner::SpawnAnimalsInStart>(this));
    OnAnimalHuntedEvent::Register(OnAnimalHuntedEvent::Callback::Bind<&AnimalSpawner::OnAnimalHunted>(this));
    // Remembered so that OnDestroy leaves the same event object that was joined here, without
    // reading the helper again.
    listenedActionsEvent_ = firstCatchTutorialHelper ? firstCatchTutorialHelper->thisStepActionsEvent : nullptr;
    if (listenedActionsEvent_)
        listenedActionsEvent_->RegisterListener(
            LegacyGameEvent::Listener::Bind<&AnimalSpawner::CheckForTutorial>(this));
    registered_ = true;

    // At level 0 the timer stays empty and Update does nothing, until FirstAnimalsSpawnEvent
    // brings the first pass.
    if (PlayerLevel() > 0) SpawnAnimalsInStart();
}

void AnimalSpawner::OnDestroy()
{
    // A component destroyed before its Start has joined nothing, so there is nothing to leave.
    if (!registered_) return;
    SpawnAnimalEvent::UnRegister(SpawnAnimalEvent::Callback::Bind<&AnimalSpawner::SpawnAnimals>(this));
    FirstAnimalsSpawnEvent::UnRegister(
        FirstAnimalsSpawnEvent::Callback::Bind<&AnimalSpawner::SpawnAnimalsInStart>(this));
    OnAnimalHuntedEvent::UnRegister(OnAnimalHuntedEvent::Callback::Bind<&AnimalSpawner::OnAnimalHunted>(this));
    if (listenedActionsEvent_)
        listenedActionsEvent_->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&AnimalSpawner::CheckForTutorial>(this));
    registered_ = false;
}

void AnimalSpawner::Update()
{
    if (!animalsSpawnerTimer) return;
    if (animalsSpawnerTimer->UpdateTimer(time().time()).IsTimerElapseCompleted()) SpawnAnimalsInStart();
}

int AnimalSpawner::PlayerLevel() const
{
    // Fractions are cut off: an amount of 2.9 is still level 2.
    return engine::Mathf::TruncToInt(playerData->levelEntity->GetAmount());
}

void AnimalSpawner::SpawnAnimalsInStart()
{
    // Each pass restarts the interval, whatever caused it: after a pass at 0 s, an unlock at 10 s
    // moves the next timed pass from 30 s to 40 s.
    animalsSpawnerTimer.emplace(time().time(), kSpawnPassInterval);
    WildHuntData::WildHuntAnimals& level = wildHuntData->GetnimalsInfo(PlayerLevel());
    for (WildHuntData::WildHuntAnimal& entry : level.AnimalsData) {
        const AnimalInfo* info = entry.animalInfo;
        if (!info) continue;
        const int target = engine::Mathf::TruncToInt(entry.count.GetValue(app().random()));
        entry.currentRange = target;
        // A reference into the map, so the increments below are stored directly; std::map keeps it
        // valid when other kinds are inserted.
        int& count = currentAnimalsInField[info->animalKind];  // a kind without a count starts at 0
        if (count >= target) continue;  // animals above the target stay
        // Asks only for the shortfall: with 3 in the field and a target of 5, the request is for
        // 2. The answer may hold fewer, so the count rises per animal received instead of being
        // set to the target.
        const SpawnedAnimals spawned =
            SpawnAnimals({info->animalKind, target - count, false, AreaMask(info->wildHuntArea), pointsHandler,
                          info->animalData->walkRange, info->animalData->offDistanceWalkRange});
        if (!spawned) continue;
        for (Animal* animal : *spawned) {
            AddTutorialAnimals(animal);
            count += 1;
            animal->SetInitialPos();
        }
    }
}

SpawnedAnimals AnimalSpawner::SpawnAnimals(SpawnAnimalRequest values)
{
    std::vector<Animal*> animals;
    Animal* prefab = GetAnimalPrefab(values.animalKind);
    if (!prefab || !values.pointsHandler) return animals;  // nothing to make them from, or nowhere to put them
    // A negative count cast to size_t would ask for an enormous reservation, so it is raised to 0
    // first; the loop then makes nothing.
    animals.reserve(static_cast<std::size_t>(std::max(values.count, 0)));
    for (int i = 0; i < values.count; ++i) {
        Animal* animal = Animal::Create(*prefab);
        // A failed creation ends the batch, and the animals made so far are still returned.
        if (!animal) break;
        animal->SetInitials(transform(), values.hasHunted, values.walkableAreaIndex);
        animal->SetNavigationValues(*values.pointsHandler, values.walkRange, values.offDis);
        animals.push_back(animal);
    }
    return animals;
}

void AnimalSpawner::OnAnimalHunted(AnimalInfo* info)
{
    if (!info) return;
    // Uses find, not operator[], so a hunted kind that no pass has counted does not gain an entry
    // of -1.
    const auto it = currentAnimalsInField.find(info->animalKind);
    if (it != currentAnimalsInField.end()) it->second -= 1;
}

Animal* AnimalSpawner::GetAnimalPrefab(AnimalKind kind) const
{
    const auto it = animalPrefabs.find(kind);
    return it == animalPrefabs.end() ? nullptr : it->second;
}

// Appends in spawn order, which lets CheckForTutorial take front() as the oldest target. The
// lesson's availability is tested at this moment, so an animal spawned while its lesson is
// unavailable is not listed.
void AnimalSpawner::AddTutorialAnimals(Animal* animal)
{
    if (firstCatchTutorialHelper && firstCatchTutorialHelper->IsThisAvailable() &&
        animal->AnimalKind() == AnimalKind::Cow)
        tutorialAnimalsInField[AnimalKind::Cow].push_back(animal);
    if (secondCatchTutorialHelper && secondCatchTutorialHelper->IsThisAvailable() &&
        animal->AnimalKind() == AnimalKind::Giraffe)
        tutorialAnimalsInField[AnimalKind::Giraffe].push_back(animal);
}

void AnimalSpawner::CheckForTutorial(const LegacyGameEvent::Parameters& parameters)
{
    bool fromCatch = false;
    if (!parameters.empty()) {
        if (auto* caught = dynamic_cast<Animal*>(parameters.front())) {
            const auto list = tutorialAnimalsInField.find(caught->AnimalKind());
            if (list != tutorialAnimalsInField.end()) {  // a kind without a list has nothing to remove
                auto& animals = list->second;
                animals.erase(std::remove(animals.begin(), animals.end(), caught), animals.end());
            }
        }
        // Set for any non-empty parameter list, even if its first item is not an Animal. Only the
        // second lesson's count depends on it.
        fromCatch = true;
    }
    // Targets caught while their lesson was not the current step are no targets any more.
    for (auto& [kind, animals] : tutorialAnimalsInField)
        animals.erase(std::remove_if(animals.begin(), animals.end(),
                                     [](const Animal* a) { return a->animalValues->hasAnimalHunted; }),
                      animals.end());

    TutorialManager* manager = TutorialManager::Instance();
    TutorialHelper* first = firstCatchTutorialHelper;
    const auto cows = tutorialAnimalsInField.find(AnimalKind::Cow);
    if (first && first->IsThisAvailable() && cows != tutorialAnimalsInField.end() && !cows->second.empty()) {
        // Each call with a cow still listed raises the start event once, until performCount is
        // reached; the call after that completes the step. With performCount 1, the first call
        // starts the lesson and the second completes it.
        if (first->performedCount < first->performCount) {
            if (first->onThisStepStartEvent)
                first->onThisStepStartEvent->Raise({&cows->second.front()->gameObject(), first});
            first->performedCount += 1;
        } else {
            if (first->onThisStepCompletedEvent) first->onThisStepCompletedEvent->Raise({first});
            if (LegacyGameEvent* next = manager ? manager->ThisStepActionsEvent(first) : nullptr) next->Raise();
        }
    }

    TutorialHelper* second = secondCatchTutorialHelper;
    const auto giraffes = tutorialAnimalsInField.find(AnimalKind::Giraffe);
    // Worked out after the first lesson's block, so if completing that lesson has made its helper
    // unavailable, the second lesson can begin within the same call.
    const bool firstDone = !first || !first->IsThisAvailable();
    if (firstDone && PlayerLevel() == 2 && second && second->IsThisAvailable() &&
        giraffes != tutorialAnimalsInField.end() && !giraffes->second.empty()) {
        if (second->performedCount < second->performCount) {
            if (second->onThisStepStartEvent)
                second->onThisStepStartEvent->Raise({&giraffes->second.front()->gameObject(), second});
            // Only a call with parameters counts as progress; one without them just raises the
            // start event again for the oldest giraffe.
            if (fromCatch) second->performedCount += 1;
        }
        // Tested separately, not as an else, so the call that brings performedCount up to
        // performCount also completes the step.
        if (second->performedCount >= second->performCount) {
            if (second->onThisStepCompletedEvent) second->onThisStepCompletedEvent->Raise({second});
            if (LegacyGameEvent* next = manager ? manager->ThisStepActionsEvent(second) : nullptr) next->Raise();
        }
    }
}
