#pragma once
// The rider's lasso: on a catch the rider throws (trigger "Catch"), the loop flies from the saddle
// to the animal's neck once the throw animation lets go (OnFireAnimDone), then is pulled back to
// hunterPos dragging the animal along, with the rope tube drawn between hand and loop.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class Animal;
class TubeRenderer;

class HuntRopeHandler : public engine::Component {
public:
    // The two calls the lasso makes on the animal it pulls in. The animal side sets them (it owns
    // the Animal type); unset calls are skipped.
    struct AnimalCalls {
        void (*pullAnimal)(Animal& animal, const engine::Vector3& groundPoint) = nullptr;
        void (*onAnimalReachedHunter)(Animal& animal) = nullptr;
    };
    static AnimalCalls animalCalls;

    static constexpr float kReachedLoopDistance = 0.5f;   // the loop is round the neck
    static constexpr float kReachedHunterDistance = 4.0f;  // the animal is at the rider

    engine::Animator* myAnimator = nullptr;
    engine::Animator* horseAnimator = nullptr;
    TubeRenderer* fireRopePart = nullptr;
    engine::GameObject* idleRopeStuff = nullptr;
    engine::GameObject* idleRopeCircle = nullptr;
    engine::GameObject* fireRopeStuff = nullptr;
    engine::GameObject* fireRopeCircle = nullptr;
    engine::GameObject* fireRopeCirclePos = nullptr;
    engine::Transform* hunterPos = nullptr;
    float fireSpeed = 0.0f;  // world units per second
    Animal* animal = nullptr;
    engine::Transform* target = nullptr;  // the animal's neck
    bool isFireingRopeValid = false;
    bool isPullingRopeValid = false;

    // Ignored while a throw is on, from the swing until the rope is coiled again.
    void StartFireTheRope(engine::Transform& target, Animal* animal);
    // Also reached through the rider's animation event "OnFireAnimDone" (hooked on the first frame).
    void OnFireAnimDone();
    // From StartFireTheRope until the rope is coiled again (the swing, the flight and the pull).
    bool IsThrowing() const { return target != nullptr; }

    void Start() override;
    void Update() override;
    // A throw cut short by the rider going away hands its animal to the backpack flight at once.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Fly(float step);
    void Pull(float step);
    void UpdateTube();
    void BackToIdle();
    void ResetAnimators();

    engine::WeakRef<engine::GameObject> targetObject_;  // the neck may go mid-throw
    engine::WeakRef<engine::Animator> hookedAnimator_;
    int fireAnimDoneHandler_ = 0;
};
