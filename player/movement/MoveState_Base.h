#pragma once
// The character's move state: while a drag lasts it advances along its own heading at a speed
// proportional to the drag strength and turns toward the drag direction; a sharp change of
// direction slows it and turns it faster; when the drag ends the speed eases to zero and the
// next physics step returns to idle. Sits on the character's object.
#include "core/events/OnDraggingEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "player/movement/ICharacterSatate.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}
class CharacterData;
class PlayerData;
class tweener_Float;

class MoveState_Base : public engine::Component, public ICharacterSatate {
public:
    CharacterData* data = nullptr;
    PlayerData* playerData = nullptr;
    engine::Rigidbody* myRigidBody = nullptr;
    engine::Animator* characterAnimator = nullptr;
    engine::Transform* parent = nullptr;  // moved forward and turned: the character's root
    engine::Vector3 moveDir;              // the wanted heading, world space
    CharacterMovment* character = nullptr;
    float currentMoveSpeed = 0.0f;  // full speed, boost included
    float currentRotationSpeed = 0.0f;
    float currentSpeedMultiplier = 0.0f;  // the last drag strength
    float lastRealSpeed = 0.0f;           // asked for by drag updates during a sharp turn
    float maxBoostValue = 0.0f;
    bool isMaxBoostApplied = false;
    engine::TweenId stopSpeedTweenID = engine::kNoTween;
    // The latest sharp turn's pair; each destroys itself when it ends.
    engine::WeakRef<tweener_Float> massiveTurnMoveSpeedTweener;
    engine::WeakRef<tweener_Float> massiveTurnRotateSpeedTweener;
    bool isMoveDirectionChangingMassiviely = false;
    bool isMoving = false;

    virtual CharacterMovment* Character() const { return character; }
    virtual bool IsMoving() const { return isMoving; }
    virtual engine::Transform* Parent() const { return parent; }
    virtual engine::Animator* CharacterAnimator() const { return characterAnimator; }
    void OnDisable() override;
    void OnStateChanged() override;
    // The base listens to nothing; the derived states register the handlers below.
    virtual void RegisterInputEvents() {}
    virtual void UnRegisterInputEvents() {}
    // One physics step of motion.
    virtual void Move();
    virtual void OnStartCharactertMovement();
    virtual void OnCharacterMoving(DragInput input);
    virtual void OnCharacterCompleteStop();

    void SetInitialData(CharacterMovment& owner) override { character = &owner; }
    ICharacterSatate* DoState() override;
    void OnGameStart() override;

    void OnEndCharacterMovement();
    // Payload (boosted, boost fraction).
    void SetCharacterSpeed(SpeedChange change);
    void OnMoveDirectionChangedMassiviely();
    void OnSetMassiveTurnMoveSpeed();
    void OnMassiveTurnRotationSpeed();
    void OnEndOfMassiveTurn();
    void SetMaxBoostState(bool state, float maxBoost);
    void PlayStepsParticle();

    // The heading a drag direction asks for: world forward × x − world right × y, so (1, 0)
    // heads toward +z and (0, 1) toward −x.
    static engine::Vector3 HeadingOf(engine::Vector2 direction);

protected:
    // The floor check of both derived states, run each step of a move. The first step of every
    // move counts as market floor; rays go only toward the other floor kind, so the camera
    // shift is raised once per change.
    void CheckTheFloorUnder(bool& isJustEnteredMoveState);
    // What the derived states' RegisterInputEvents / UnRegisterInputEvents do; each is
    // idempotent, so a state is on its channels at most once.
    void RegisterMoveHandlers();
    void UnRegisterMoveHandlers();

private:
    bool isRegistered_ = false;
};
