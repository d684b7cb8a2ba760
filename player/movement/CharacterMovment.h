#pragma once
// The character's movement: a two-state machine (idle, move) stepped once per physics step,
// the speed and drag direction the states share, and the floor kind under the character.
// Nothing else moves the character.
#include "core/events/OnSpeedChangedEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "player/movement/UnderSurfaceType.h"

namespace engine {
class Rigidbody;
}
class CharacterData;
class ICharacterSatate;
class IdleState_Base;
class MoveState_Base;

class CharacterMovment : public engine::Component {
public:
    static constexpr float kMaxSpeed = 100.0f;

    engine::Rigidbody* myRigidBody = nullptr;
    ICharacterSatate* currentState = nullptr;
    CharacterData* data = nullptr;
    IdleState_Base* idleState = nullptr;
    MoveState_Base* moveState = nullptr;
    engine::Vector2 moveDirection;  // the last drag direction
    float currentSpeed = 0.0f;      // world units per second, within 0..kMaxSpeed
    UnderSurfaceType currentUnderSurface = UnderSurfaceType::MarketFloor;

    engine::Vector3 rgPosition() const;
    float CurrentSpeed() const { return currentSpeed; }
    engine::Vector2 MoveDirection() const { return moveDirection; }
    UnderSurfaceType CurrentUnderSurface() const { return currentUnderSurface; }
    // True from entering the move state until the stop after the drag has finished.
    bool IsMoving() const;

    void SetSpeed(float speed);
    void SetDirection(engine::Vector2 direction);  // a non-finite direction is ignored
    void SetUnderSurface(UnderSurfaceType surface) { currentUnderSurface = surface; }
    // A ray from origin straight down, of unlimited length, against mask.
    bool IsCharacterGrounded(engine::LayerMask mask, const engine::Vector3& origin, engine::RaycastHit& hit) const;
    bool IsCharacterGrounded(engine::LayerMask mask, const engine::Vector3& origin) const;

    void OnSpeedChanged(SpeedChange change);

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetTutorialPlayerTransform();

    int speedRegistrations_ = 0;  // OnSpeedChanged is registered on enable and on the first frame
};
