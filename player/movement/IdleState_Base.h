#pragma once
// The character's idle state: waits for a drag to begin and keeps the animated model's root in
// place. Sits on the character's object.
#include "engine/scene/Component.h"
#include "player/movement/ICharacterSatate.h"

namespace engine {
class Rigidbody;
class Transform;
}

class IdleState_Base : public engine::Component, public ICharacterSatate {
public:
    engine::Rigidbody* myRigigdBody = nullptr;
    engine::Transform* characterRootTransform = nullptr;  // the animated model under the body
    CharacterMovment* character = nullptr;
    bool isCharacterWantsToMove = false;

    virtual CharacterMovment* Character() const { return character; }
    virtual void Character(CharacterMovment* owner) { character = owner; }
    void OnStateChanged() override;
    // The base listens to nothing.
    virtual void RegisterToInputEvents() {}
    virtual void UnRegisterInputEvents() {}

    void SetInitialData(CharacterMovment& owner) override { Character(&owner); }
    ICharacterSatate* DoState() override;
    void OnGameStart() override;

    void OnDisable() override { UnRegisterInputEvents(); }
};
