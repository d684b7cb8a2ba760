#pragma once
// The animal's side of the view cone, on the animal's collision shape: turns the cone's calls
// into the flags of the animal's AnimalValues and shows the level-lock sign.
#include "hunting/view/ICatchable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class Animal;
class AnimalLock;
struct AnimalValues;

class AnimalColliderHelper : public engine::Component, public ICatchable {
public:
    Animal* animal = nullptr;
    engine::Collider* myCollider = nullptr;
    engine::Transform* animalLockPos = nullptr;  // where the level-lock sign is anchored

    engine::Collider* MyCollider() const override { return myCollider; }
    void OnEscapedFromHunter() override;
    void OnBeingTargeted() override;
    void OnBeingInHunterField() override;
    void OnHuntingNotValid() override;
    bool IsItAllowedToHuntMe() const override;
    void OnLockAnimEnd();

    void OnDestroy() override;

private:
    AnimalValues& Values() const;
    bool IsLevelAllowed() const;

    engine::WeakRef<AnimalLock> shownLock_;  // the sign spawned for this animal, until it ends
};
