#pragma once
// One fenced pasture of the ranch. Remembers whether it is unlocked, whether its pad shows and
// how many animals it holds, and brings those animals back, hopping in, at every start; takes
// animals from the hunter at its unload station up to its capacity; queues the arrived animals
// per kind and hands them to customers whose order it can fill; owns the customers' standing
// points and spawns customers once spawning is started; runs the unlock sequence.
//
// Set-up (plain fields below): data and order (content's PastureContent), myIndex (its place in
// PasturesHandler::allPastures) and pastureKey; playerData; the standing points along the fence;
// pointsHandler over walk points inside the fence; pastureParent (the unlocked look) and
// unlockerObject (the pay pad, inactive in the scene: the pasture shows it); the sign's sprite and
// bouncing clip player; the unlock sound, clip player and vibration; the tutorial steps of
// pastures 0 and 1 (others may leave them empty). The wild-hunt spawner (which answers
// SpawnAnimalEvent) must be in the scene before the pasture's first frame ends.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "animals/AnimalKind.h"
#include "core/data/ISavable.h"
#include "core/events/LegacyGameEvent.h"
#include "core/game/CachedSaveKey.h"
#include "core/tools/Timer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animation;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

class Animal;
class AnimalInfo;
class CustomerOrders;
class PastureData;
class PlayerData;
class SimpleAudioEvent;
class TutorialHelper;
class WalkablePointsHandler;

class PastureHandler final : public engine::Component, public ISavable<bool>, public ISavable<int> {
public:
    static constexpr float kSpawnAnimalWait = 0.25f;      // between two animals of one spawn
    static constexpr float kLevelUpPageDelay = 0.4f;      // after an unlock
    static constexpr float kStartCustomersDelay = 1.5f;   // after an unlock

    // Designer references and values.
    int myIndex = 0;
    std::string pastureKey;
    PlayerData* playerData = nullptr;
    PastureData* data = nullptr;
    CustomerOrders* order = nullptr;
    std::vector<engine::Transform*> pastureCustomerStandingPoint;
    WalkablePointsHandler* pointsHandler = nullptr;
    engine::GameObject* pastureParent = nullptr;   // the unlocked look
    engine::GameObject* unlockerObject = nullptr;  // the pay pad
    engine::Animation* myAnimation = nullptr;
    engine::SpriteRenderer* animalIcon = nullptr;
    engine::Animation* animalSignAnim = nullptr;
    SimpleAudioEvent* pastureUnlockSFX = nullptr;
    int unlockVibrateMilliseconds = 0;  // the unlock's vibration (while the setting is on)
    TutorialHelper* unlockPasture0TutorialHelper = nullptr;
    TutorialHelper* comeToPastureTutorialHelper = nullptr;
    TutorialHelper* unlockPasture1TutorialHelper = nullptr;
    TutorialHelper* secondCatchTutorial = nullptr;
    TutorialHelper* firstCatchTutorial = nullptr;

    // Run-time state.
    std::map<AnimalKind, std::deque<Animal*>> pastureAnimals;
    std::deque<engine::Transform*> currentStartPoint;  // free standing points, each at most once
    engine::Transform* exitPoint = nullptr;
    std::vector<engine::Transform*> customerSpawnPoint;
    float currentCustomerCount = 0.0f;
    std::optional<Timer> spawnerTimer;
    bool isSpawningCustomerValid = false;

    int MyIndex() const { return myIndex; }
    AnimalInfo* PastureAnimalInfo() const;
    const std::vector<int>& nxtPastureToUnlock() const;

    // Saved state; every read goes to the store.
    bool IsThisAvailable() const override;  // unlocked
    void SetIsThisAvailable(bool value) override;
    int AnimalCount() const;
    void SetAnimalCount(int value);
    bool IsUnlockerActive() const;  // the pad is showing
    void SetIsUnlockerActive(bool value);
    int LeftCapacity() const;
    bool DoesPastureHaveCapacity() const;  // count at most capacity (a full pasture passes)

    void Save(const std::string& key, bool value) override;
    bool LoadSave(const std::string& key, bool defaultValue) override;
    void Save(const std::string& key, int value) override;
    int LoadSave(const std::string& key, int defaultValue) override;

    void UnLock();
    void OnLastPastureUnlocked();
    void StartSpawnCustomer(const std::vector<engine::Transform*>& points, engine::Transform* exit);
    // Brings count fresh animals in from initialPos, one every kSpawnAnimalWait seconds.
    engine::RoutineId SpawnAnimal(engine::Transform& initialPos, int count);
    void UpdateAnimalCount(int count);
    void AddAnimalToPasture(Animal& animal);
    bool IsOrderAvailable(const CustomerOrders& orders) const;
    // The order's animals in order taken, or empty when the order cannot be filled.
    std::vector<Animal*> GetAnimal(const CustomerOrders& orders);
    void AddPointToQueue(engine::Transform* point);
    engine::Transform* GetPoint();
    void OnCustomerLeft();
    void ComeToPastureTutorial(const LegacyGameEvent::Parameters& parameters);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsAnimalAvailable(AnimalKind animalKind, int count) const;
    void SpawnCustomer();
    void SpawnOneAnimal(engine::Transform& initialPos);
    void SpawnAnimalInStart();
    void RaiseCompleted(TutorialHelper* step) const;
    void CompleteUnlockStep(TutorialHelper* step) const;
    const std::string& AnimalCountKey() const;

    LegacyGameEvent* comeToPastureActions_ = nullptr;  // where ComeToPastureTutorial listens
    CachedSaveKey availableKey_;  // read at every customer spawn and catch
    CachedSaveKey countKey_;
};
