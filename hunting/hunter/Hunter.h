#pragma once
// The hunting side of one character (the hunter on foot or the horse rider; only the active one
// listens to the channels). Keeps the carried animals in the player data (the backpack), switches
// the view cone off and gives the speed boost while the backpack is full, shows the max sign a
// moment after it fills, throws the rider's lasso, hands animals to pastures and rebuilds the
// carried animals from the store at every game start.
#include "animals/AnimalKind.h"
#include "engine/scene/Component.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine

class Animal;
class AnimalInfo;
class FieldOfView;
class HuntRopeHandler;
class PlayerData;
class SimpleAudioEvent;
class WildHuntData;

class Hunter : public engine::Component {
public:
    static constexpr const char* kBackPackBounce = "BackPack_Bounce";
    static constexpr float kMaxSignDelay = 1.5f;
    static constexpr float kFullSpeedBoost = 0.3f;

    PlayerData* playerData = nullptr;
    WildHuntData* wildHuntData = nullptr;
    engine::Animation* backPackAnimation = nullptr;
    FieldOfView* myFOV = nullptr;
    engine::Transform* maxSignTransform = nullptr;
    SimpleAudioEvent* throInPAstureSFX = nullptr;
    bool isRiding = false;
    HuntRopeHandler* huntRope = nullptr;
    engine::Transform* hunterBackTransform = nullptr;

    bool IsRiding() const { return isRiding; }
    engine::Transform* HunterBackTransform() const { return hunterBackTransform; }

    // A caught animal (or the restore at the start, with no rope, neck or animal). A rider's
    // catch throws the lasso; one caught while the lasso is already out flies in by itself.
    void OnAnimalCought(AnimalKind animalKind, bool sendRope, engine::Transform* animalNeck, Animal* animal);
    void OnAnimalReachedBackPack();
    // Gives a pasture up to remainingPastureCapacity animals of animalInfo's kind; false (count 0)
    // when none of that kind is carried.
    bool TryUnloadAnimals(AnimalInfo& animalInfo, int remainingPastureCapacity, int& count);
    // Full backpack: cone off, max sign, speed boost; otherwise cone on, no boost.
    void CheckForFOV();

    void OnGameStarts();
    void OnHunterCapacityChanged();
    Hunter* OnHunterUnitialized() { return this; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClearAndRegister();
    void UnRegister();
    void RestoreCarriedAnimals();
    bool IsFull() const;
};
