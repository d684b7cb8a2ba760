#include "player/movement/CharacterMovment.h"

#include <cmath>

#include "core/events/GameEventsManager.h"
#include "core/events/SetCameraTargetEvent.h"
#include "core/tools/SuperInvoker.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "player/movement/ICharacterSatate.h"
#include "player/movement/IdleState_Base.h"
#include "player/movement/MoveState_Base.h"
#include "tutorial/TutorialManager.h"

engine::Vector3 CharacterMovment::rgPosition() const { return myRigidBody->position(); }

bool CharacterMovment::IsMoving() const { return moveState->IsMoving(); }

// NaN fails every comparison: it stops the character rather than pass through the clamp.
void CharacterMovment::SetSpeed(float speed) { currentSpeed = speed > 0.0f ? engine::Mathf::Clamp(speed, 0.0f, kMaxSpeed) : 0.0f; }

void CharacterMovment::SetDirection(engine::Vector2 direction)
{
    // A direction that is not finite would turn the heading, and then the position, into NaN for good.
    if (std::isfinite(direction.x) && std::isfinite(direction.y)) moveDirection = direction;
}

bool CharacterMovment::IsCharacterGrounded(engine::LayerMask mask, const engine::Vector3& origin,
                                           engine::RaycastHit& hit) const
{
    return engine::Physics::Raycast(scene(), origin, -engine::Vector3::up(), engine::PhysicsWorld::kInfinity, mask, hit);
}

bool CharacterMovment::IsCharacterGrounded(engine::LayerMask mask, const engine::Vector3& origin) const
{
    engine::RaycastHit hit;
    return IsCharacterGrounded(mask, origin, hit);
}

void CharacterMovment::OnSpeedChanged(SpeedChange change)
{
    moveState->SetMaxBoostState(change.isChangePermenant, change.tmpAmount);
}

void CharacterMovment::FixedUpdate() { currentState = currentState->DoState(); }

// The character switched on last takes over the tutorial's player, the speed channel and the
// camera: that is how the hunter on foot and the horse rider hand over to each other.
void CharacterMovment::OnEnable()
{
    currentState = idleState;
    idleState->SetInitialData(*this);
    moveState->SetInitialData(*this);
    if (!GameEventsManager::Instance()) return;
    SetTutorialPlayerTransform();
    OnSpeedChangedEvent::ClearListiner();
    OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind<&CharacterMovment::OnSpeedChanged>(this));
    speedRegistrations_ = 1;
    SetCameraTargetEvent::Invoke(&transform());
    currentState->OnGameStart();
}

void CharacterMovment::Start()
{
    SetTutorialPlayerTransform();
    // A second registration: the handler may run twice per raise, it only stores two values.
    OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind<&CharacterMovment::OnSpeedChanged>(this));
    ++speedRegistrations_;
    SuperInvoker::SuperInvoke(*this, [this] { SetCameraTargetEvent::Invoke(&transform()); });
    currentState->OnGameStart();
}

void CharacterMovment::OnDisable()
{
    if (!GameEventsManager::Instance() || speedRegistrations_ == 0) return;
    OnSpeedChangedEvent::UnRegister(OnSpeedChangedEvent::Callback::Bind<&CharacterMovment::OnSpeedChanged>(this));
    --speedRegistrations_;
}

void CharacterMovment::OnDestroy()
{
    // The channel outlives the scene: a destroyed character must not stay on it.
    if (!GameEventsManager::Instance()) return;
    for (; speedRegistrations_ > 0; --speedRegistrations_)
        OnSpeedChangedEvent::UnRegister(OnSpeedChangedEvent::Callback::Bind<&CharacterMovment::OnSpeedChanged>(this));
}

void CharacterMovment::SetTutorialPlayerTransform()
{
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->playerTransform = &transform();
}
