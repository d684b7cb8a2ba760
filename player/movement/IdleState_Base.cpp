#include "player/movement/IdleState_Base.h"

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/MoveState_Base.h"

ICharacterSatate* IdleState_Base::DoState()
{
    // Animations may leave the model drifted off its root.
    characterRootTransform->SetLocalPosition(engine::Vector3::zero());
    characterRootTransform->SetLocalEulerAngles(engine::Vector3::zero());

    // Any caller of SetSpeed can start a move, not only a drag.
    if (!isCharacterWantsToMove && Character()->CurrentSpeed() == 0.0f) return this;

    UnRegisterInputEvents();
    MoveState_Base* move = Character()->moveState;
    move->OnStateChanged();
    return move;
}

void IdleState_Base::OnStateChanged()
{
    const float yaw = transform().eulerAngles().y;
    transform().SetEulerAngles({0.0f, yaw, 0.0f});
    isCharacterWantsToMove = false;
    myRigigdBody->isKinematic = false;
    RegisterToInputEvents();
}

void IdleState_Base::OnGameStart()
{
    isCharacterWantsToMove = false;
    RegisterToInputEvents();
}
