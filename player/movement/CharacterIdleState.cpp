#include "player/movement/CharacterIdleState.h"

#include "core/events/GameEventsManager.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "engine/scene/Transform.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterMovment.h"

void CharacterIdleState::OnStateChanged()
{
    CheckTheFloor();
    IdleState_Base::OnStateChanged();
}

void CharacterIdleState::RegisterToInputEvents()
{
    if (isRegistered_) return;
    isRegistered_ = true;
    OnDragStartedEvent::Register(OnDragStartedEvent::Callback::Bind<&CharacterIdleState::OnDragStarted>(this));
    OnDragEndedEvent::Register(OnDragEndedEvent::Callback::Bind<&CharacterIdleState::OnDragEnded>(this));
}

void CharacterIdleState::UnRegisterInputEvents()
{
    if (!isRegistered_ || !GameEventsManager::Instance()) return;
    isRegistered_ = false;
    OnDragStartedEvent::UnRegister(OnDragStartedEvent::Callback::Bind<&CharacterIdleState::OnDragStarted>(this));
    OnDragEndedEvent::UnRegister(OnDragEndedEvent::Callback::Bind<&CharacterIdleState::OnDragEnded>(this));
}

void CharacterIdleState::CheckTheFloor()
{
    // The camera drops its side shift while the character stands.
    SetCameraLocalOffsetFromTargetEvent::Invoke(engine::Vector3::zero());
    CharacterMovment& owner = *Character();
    const engine::Transform& node = owner.transform();
    const engine::Vector3 origin = node.position() + engine::Vector3::up() - node.forward() * 0.15f;
    // Market first: a spot under both masks counts as market floor.
    if (owner.IsCharacterGrounded(owner.data->marketLayer, origin))
        owner.SetUnderSurface(UnderSurfaceType::MarketFloor);
    else if (owner.IsCharacterGrounded(owner.data->wildHuntLayer, origin))
        owner.SetUnderSurface(UnderSurfaceType::WildHuntFloor);
}

void CharacterIdleState::OnDragStarted() { isCharacterWantsToMove = true; }

void CharacterIdleState::OnDragEnded()
{
    Character()->SetSpeed(0.0f);
    // A drag that ends before the next physics step never became a move; left set, the move
    // state would start with no drag left to end it and report moving until the next touch.
    isCharacterWantsToMove = false;
}
