/*
 * Connects drag events to physics steps. The handlers write direction and speed into the owning
 * CharacterMovment whenever events arrive; DoState then reads them once per physics step and
 * either moves the body or hands over to idle. isMoving outlives the drag: it drops only when the
 * stop tween completes. During a sharp turn two tweeners take over speed and turn rate, and speeds
 * asked for by the drag wait in lastRealSpeed. moveDir is only read here, so a derived state has
 * to set it before calling Move.
 */
#include "player/movement/MoveState_Base.h"

#include <cmath>

#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnDragDirChangedMassivielyEvent.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "core/pool/ParticleSystemSource.h"
#include "core/tools/TweenValueHelper.h"
#include "core/tools/tweener_Float.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/IdleState_Base.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

const char* const kSpeedSuffix = "Player_MoveSpeed";
// The camera's side shift over the wild-hunt ground.
constexpr Vector3 kWildHuntCameraOffset{4.5f, 0.0f, 0.0f};

// The progress of a sharp-turn tweener; a finished one has freed itself.
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Progress(const engine::WeakRef<tweener_Float>& tweener)
{
    // An empty reference reads as 1, the end of the curve, so the callbacks can evaluate their
    // curves without a null check.
    return tweener ? tweener->tweenValueHelper_Float.t : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------- state machine

void MoveState_Base::OnStateChanged()
{
    // The derived state's override attaches the drag handlers here; a second call is harmless
    // because RegisterMoveHandlers checks its flag.
    RegisterInputEvents();
    // Reads the saved speed again at each entry, so an upgrade or a boost set while idle counts
    // from the first drag update.
    SetCharacterSpeed({isMaxBoostApplied, maxBoostValue});
    // Keeps the heading but drops pitch and roll, so the character starts the move upright.
    const float yaw = transform().eulerAngles().y;
    transform().SetEulerAngles({0.0f, yaw, 0.0f});
    // A flag left over from an earlier sharp turn would send drag speeds to lastRealSpeed instead
    // of to the character.
    isMoveDirectionChangingMassiviely = false;
    isMoving = true;
    // A virtual call, so a derived state's start work also runs when the move began without a drag
    // event.
    OnStartCharactertMovement();
}

void MoveState_Base::OnGameStart()
{
    RegisterInputEvents();
    // The full speed must be known before the first drag update, which multiplies it by the drag
    // strength; at 0 the character would not move.
    SetCharacterSpeed({isMaxBoostApplied, maxBoostValue});
    // The idle state leaves on any nonzero speed, so the game has to start from exactly 0.
    Character()->SetSpeed(0.0f);
}

ICharacterSatate* MoveState_Base::DoState()
{
    if (IsMoving()) {
        Move();
        return this;
    }
    UnRegisterInputEvents();
    // Must come before idle takes over: IdleState_Base::DoState starts a new move whenever the
    // current speed is not 0, so a leftover speed would bounce the character straight back here.
    Character()->SetSpeed(0.0f);
    IdleState_Base* idle = Character()->idleState;
    // The state being left enters the next one itself; returning idle without this call would skip
    // its registration and its reset of the wish to move.
    idle->OnStateChanged();
    return idle;
}

void MoveState_Base::OnDisable() { UnRegisterInputEvents(); }

void MoveState_Base::Move()
{
    // The step uses the heading from before this step's turn, since the rotation is changed only
    // after the position.
    const float dt = time().fixedDeltaTime();
    engine::Transform& node = *Parent();
    // Always along the current heading, never sideways. A step that is not finite (a position or
    // heading gone wrong elsewhere) is not taken: the character stays where it was.
    const Vector3 next = Character()->rgPosition() + node.forward() * (dt * Character()->CurrentSpeed());
    if (IsFinite(next)) myRigidBody->MovePosition(next);

    // For unit vectors this is 0 when aligned and 2 when opposite. With a step of 0.02 s and a
    // rotation speed of 10, the factor is 0.2 / 2 = 0.1 for a full reversal, 0.4 at a distance of
    // 0.5, and 1 from 0.2 downward, where the turn completes in one step.
    const float d = Vector3::Distance(moveDir, node.forward());
    if (!(d > 0.01f)) return;  // also a heading that is not finite
    // The factor grows as the remaining turn shrinks: a gentle start that snaps home.
    const float factor = Mathf::Clamp01(dt * currentRotationSpeed / d);
    node.SetRotation(Quaternion::Lerp(node.rotation(), Quaternion::LookRotation(moveDir, Vector3::up()), factor));
}

engine::Vector3 MoveState_Base::HeadingOf(engine::Vector2 direction)
{
    // The length of the direction carries over, so a unit drag direction gives a unit heading,
    // which Move compares with the node's forward vector.
    return Vector3::forward() * direction.x - Vector3::right() * direction.y;
}

void MoveState_Base::CheckTheFloorUnder(bool& isJustEnteredMoveState)
{
    CharacterMovment& owner = *Character();
    const engine::Transform& node = transform();
    // The ray starts one unit up and slightly behind the character, so the floor changes only once
    // the body has passed the border.
    const Vector3 origin = node.position() + Vector3::up() - node.forward() * 0.15f;
    const UnderSurfaceType stored = owner.CurrentUnderSurface();
    // On the first step market floor is taken without a ray. If the character really stands on
    // wild-hunt ground, the second step finds it and shifts the camera. When no ray hits, the
    // stored floor and the camera stay as they are.
    if (isJustEnteredMoveState ||
        (stored != UnderSurfaceType::MarketFloor && owner.IsCharacterGrounded(data->marketLayer, origin))) {
        SetCameraLocalOffsetFromTargetEvent::Invoke(Vector3::zero());
        owner.SetUnderSurface(UnderSurfaceType::MarketFloor);
    } else if (stored != UnderSurfaceType::WildHuntFloor && owner.IsCharacterGrounded(data->wildHuntLayer, origin)) {
        SetCameraLocalOffsetFromTargetEvent::Invoke(kWildHuntCameraOffset);
        owner.SetUnderSurface(UnderSurfaceType::WildHuntFloor);
    }
    isJustEnteredMoveState = false;
}

// ---------------------------------------------------------------- drag handlers

void MoveState_Base::RegisterMoveHandlers()
{
    // Guards against double registration: both OnGameStart and OnStateChanged get here, and a
    // handler listed twice would run twice per event.
    if (isRegistered_) return;
    isRegistered_ = true;
    OnDragStartedEvent::Register(OnDragStartedEvent::Callback::Bind<&MoveState_Base::OnStartCharactertMovement>(this));
    OnDraggingEvent::Register(OnDraggingEvent::Callback::Bind<&MoveState_Base::OnCharacterMoving>(this));
    OnDragEndedEvent::Register(OnDragEndedEvent::Callback::Bind<&MoveState_Base::OnEndCharacterMovement>(this));
    OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind<&MoveState_Base::SetCharacterSpeed>(this));
    OnDragDirChangedMassivielyEvent::Register(
        OnDragDirChangedMassivielyEvent::Callback::Bind<&MoveState_Base::OnMoveDirectionChangedMassiviely>(this));
}

void MoveState_Base::UnRegisterMoveHandlers()
{
    // Does nothing when the handlers are not registered or when no GameEventsManager exists; the
    // flag then keeps its value. The list below must mirror the one in RegisterMoveHandlers, with
    // the same methods bound to the same object.
    if (!isRegistered_ || !GameEventsManager::Instance()) return;
    isRegistered_ = false;
    OnDragStartedEvent::UnRegister(OnDragStartedEvent::Callback::Bind<&MoveState_Base::OnStartCharactertMovement>(this));
    OnDraggingEvent::UnRegister(OnDraggingEvent::Callback::Bind<&MoveState_Base::OnCharacterMoving>(this));
    OnDragEndedEvent::UnRegister(OnDragEndedEvent::Callback::Bind<&MoveState_Base::OnEndCharacterMovement>(this));
    OnSpeedChangedEvent::UnRegister(OnSpeedChangedEvent::Callback::Bind<&MoveState_Base::SetCharacterSpeed>(this));
    OnDragDirChangedMassivielyEvent::UnRegister(
        OnDragDirChangedMassivielyEvent::Callback::Bind<&MoveState_Base::OnMoveDirectionChangedMassiviely>(this));
}

void MoveState_Base::OnStartCharactertMovement()
{
    // A new drag during the stop keeps the state; so does one that comes after the stop has
    // ended but before the physics step that would leave the state (only this state hears it).
    scene().GetService<engine::Tweens>().Cancel(stopSpeedTweenID);
    isMoving = true;
    // Drops whatever turn rate a sharp turn has built up.
    currentRotationSpeed = data->rotationSpeed;
}

void MoveState_Base::OnCharacterMoving(DragInput input)
{
    Character()->SetDirection(input.direction);
    currentSpeedMultiplier = input.strength;
    // Strength scales the full speed: 0.5 of 6 gives 3. During a sharp turn the value is only
    // remembered, because writing it would undo the slowdown; OnEndOfMassiveTurn applies it.
    if (!isMoveDirectionChangingMassiviely)
        Character()->SetSpeed(input.strength * currentMoveSpeed);
    else
        lastRealSpeed = input.strength * currentMoveSpeed;
}

void MoveState_Base::OnEndCharacterMovement()
{
    // Read before the speed is zeroed below, as it sets both the start and the length of the
    // easing.
    const float from = Character()->CurrentSpeed();
    // In proportion to the speed: a stop from half speed takes half the blend time. Without a
    // full speed there is nothing to ease.
    const float seconds = currentMoveSpeed > 0.0f ? data->characterEndtMoveAnimBlendTime * (from / currentMoveSpeed) : 0.0f;
    // The id is kept so that a new drag can cancel the stop. Until completion isMoving stays true,
    // and DoState goes on moving the body at the eased speed.
    stopSpeedTweenID = scene()
                           .GetService<engine::Tweens>()
                           .Value(gameObject(), from, 0.0f, seconds, [this](float speed) { Character()->SetSpeed(speed); })
                           .SetEase(data->characterEndtMoveTweenType)
                           .SetOnComplete([this] { OnCharacterCompleteStop(); });
    Character()->SetSpeed(0.0f);
}

void MoveState_Base::OnCharacterCompleteStop() { isMoving = false; }

// ---------------------------------------------------------------- speed

void MoveState_Base::SetCharacterSpeed(SpeedChange change)
{
    // The saved speed is clamped at the game's start; whatever it reads, the move speed stays finite.
    const float saved = playerData->speedEntity->GetAmount(kSpeedSuffix);
    // A negative or NaN reading fails the comparison and becomes 0; a huge one is cut to
    // kMaxSpeed.
    const float s = saved > 0.0f ? Mathf::Min(saved, CharacterMovment::kMaxSpeed) : 0.0f;
    currentMoveSpeed = s;
    currentRotationSpeed = data->rotationSpeed;
    // The boost is a fraction added after the cap: a saved speed of 5 with 0.5 gives 7.5. The
    // character's current speed is not touched; the next drag update brings in the new full speed.
    if (change.isChangePermenant) currentMoveSpeed = s + s * change.tmpAmount;
}

void MoveState_Base::SetMaxBoostState(bool state, float maxBoost)
{
    // Only stored; SetCharacterSpeed receives the pair at the next game start or entry into this
    // state.
    isMaxBoostApplied = state;
    maxBoostValue = maxBoost;
}

// ---------------------------------------------------------------- sharp turn

void MoveState_Base::OnMoveDirectionChangedMassiviely()
{
    // Set before the tweeners start, so drag updates from now on leave the speed to the curve.
    isMoveDirectionChangingMassiviely = true;
    const float speed = Character()->CurrentSpeed();
    const float seconds = data->massiveTurnActionTime;
    // The tweened values stay constant: the handlers use each tweener's progress.
    massiveTurnMoveSpeedTweener =
        &tweener_Float::Create(gameObject())
             .Tween(TweenValueHelper<float>(speed, speed, seconds, true, engine::AnimationCurve::Linear01(),
                                            [this](float) { OnSetMassiveTurnMoveSpeed(); },
                                            [this] { OnEndOfMassiveTurn(); }));
    // Has no completion callback: the move-speed tweener, which runs for the same time, is the one
    // that ends the turn.
    massiveTurnRotateSpeedTweener =
        &tweener_Float::Create(gameObject())
             .Tween(TweenValueHelper<float>(currentRotationSpeed, currentRotationSpeed, seconds, true,
                                            engine::AnimationCurve::Linear01(),
                                            [this](float) { OnMassiveTurnRotationSpeed(); }, nullptr));
}

void MoveState_Base::OnSetMassiveTurnMoveSpeed()
{
    // A per-step loss, in fractions of full speed.
    const float loss = data->massiveTurnMoveSpeedCurve.Evaluate(Progress(massiveTurnMoveSpeedTweener)) * currentMoveSpeed;
    // Each call subtracts from the speed left by the previous one, so the losses add up: with a
    // full speed of 6 and a curve value of 0.1, a speed of 5 falls to 4.4, then 3.8. The clamp
    // keeps it from running backward.
    Character()->SetSpeed(Mathf::Clamp(Character()->CurrentSpeed() - loss, 0.0f, CharacterMovment::kMaxSpeed));
}

void MoveState_Base::OnMassiveTurnRotationSpeed()
{
    // The turn rate accumulates over the turn.
    const float gain = data->massiveTurnRotationSpeedCurve.Evaluate(Progress(massiveTurnRotateSpeedTweener)) *
                       data->massiveTurnRotationSpeedMultiplier;
    // A negative curve value adds nothing, so the turn rate cannot fall during the turn.
    currentRotationSpeed += Mathf::Max(0.0f, gain);
}

void MoveState_Base::OnEndOfMassiveTurn()
{
    isMoveDirectionChangingMassiviely = false;
    // The stop may have completed during the turn. Restoring a speed then would make the idle
    // state start a move nobody asked for.
    if (!IsMoving()) return;
    Character()->SetSpeed(lastRealSpeed);
    currentRotationSpeed = data->rotationSpeed;
}

// ---------------------------------------------------------------- footsteps

void MoveState_Base::PlayStepsParticle()
{
    if (!data->footStepParticle) return;
    ParticleSystemSource* dust = ParticleSystemSource::Create(*data->footStepParticle);
    // The effect stays where the step fell and goes back to its pool when it has played.
    if (dust) dust->SetPosition(transform().position()).PoolAfterPlayed();
}
