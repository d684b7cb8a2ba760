#pragma once
// Every animal of the game, wild or in a pasture: a pooled agent whose state machine runs the
// behaviours on its AnimalValues. It reserves walk points (its spawn point until it picks its
// first destination, then only its current destination), and runs the catch: the channels, the
// hunter's count (the rider's lasso pulls it in first), the flight into the backpack and the
// splash to the kind's HUD counter, which rises when the splash lands.
//
// The view cone reaches an animal through the AnimalColliderHelper on its collision shape (the
// ICatchable side); the lasso through HuntRopeHandler::animalCalls, set when the first animal
// comes alive; the pasture through pastureCalls, which the pasture side sets.
#include "animals/AnimalKind.h"
#include "core/agent/Agent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

class AnimalInfo;
class Hunter;
class PastureHandler;
class PlayerData;
class SplashData;
class TutorialHelper;
class Tweener_Vector3;
class WalkablePointsHandler;

class Animal final : public Agent {
public:
    // The pasture's side of the hop: AddAnimalToPasture(animal). Unset, the hop just ends.
    struct PastureCalls {
        void (*addAnimalToPasture)(PastureHandler& pasture, Animal& animal) = nullptr;
    };
    static PastureCalls pastureCalls;

    PlayerData* playerData = nullptr;
    AnimalInfo* myInfo = nullptr;
    SplashData* animalSplashData = nullptr;
    TutorialHelper* firstCatchTutorial = nullptr;  // either may be empty
    TutorialHelper* secondCatchTutorial = nullptr;
    engine::Transform* animalNeck = nullptr;  // where the lasso aims
    int catchVibrationMilliseconds = 0;       // the catch's buzz while vibration is on (0: none)
    engine::Transform* initialTrnasform = nullptr;     // run time: the reserved spawn point
    engine::Transform* idleRandomTransform = nullptr;  // run time: the reserved destination
    PastureHandler* pasture = nullptr;                 // run time; empty for wild animals
    WalkablePointsHandler* walkablePointsHandler = nullptr;  // run time
    Tweener_Vector3* pastureEnteringTweener = nullptr;       // run time, set by the pasture

    // A copy from the template's pool, active, its state machine halted.
    static Animal* Create(Animal& prefab);

    void SetInitials(engine::Transform& parent, bool hasAnimalCought, int walkableAreaIndex);
    void SetNavigationValues(WalkablePointsHandler& walkablePointsHandler, engine::Vector2 walkRange,
                             float offDisWalk);
    void GetInitialPos();
    // Onto the reserved spawn point at once, into the initial state, and the machine runs.
    void SetInitialPos();

    engine::Vector3 InitialPos() const;
    ::AnimalKind AnimalKind() const;
    int MyAvailabilityLevel() const;
    bool IsAnimalAllowedToBeHunted() const;

    // Sets the local scale (and the resting scale the pasture hop bulges around).
    void SetScale(const engine::Vector3& scale);
    void SetAnimalPasture(PastureHandler* pastureHandler) { pasture = pastureHandler; }
    void PullAnimal(const engine::Vector3& pos);
    void OnAnimalReachedHunter();
    void OnAnimalEnteringPasture(const engine::Vector3& pos);
    void OnAnimalEnteredPasture();
    void AddPointsBackToWalkablePoints();
    void OnAnimalJmping(const engine::Vector3& pos);
    void OnAnimalHunted();

    void Awake() override;

    // Steps of the set-up, the catch and the flight, public for their tests.
    void SetHunterRefrence();
    void ResetValues();
    void SetIdleRandomDestination(const engine::Vector3& origin, float radious, float offDis);
    void OnPlayCoughtAnim(float t);
    void OnCatchAnimDone();
    void SendAnimalSplash();
    void OnAnimalSplashReached();

private:
    // The scale the animal rests at (the pasture's, or 1); the hop's bulge multiplies it.
    engine::Vector3 restingScale_{1.0f, 1.0f, 1.0f};
};
