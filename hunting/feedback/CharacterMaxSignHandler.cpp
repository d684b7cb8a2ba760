/*
 * Keeps at most one sign in currentMaxSign, shown at once or after a delay. Both spawn calls pool
 * the current sign first, and the delayed one ends in SpawnMaxSign. DisableMaxSign cancels the
 * waiting call as well as pooling the sign.
 */
#include "hunting/feedback/CharacterMaxSignHandler.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hunting/feedback/CharacterMaxSign.h"

engine::WeakRef<CharacterMaxSignHandler> CharacterMaxSignHandler::instance_;

void CharacterMaxSignHandler::SpawnMaxSignWitDelay(engine::Transform& signTarget, float delay)
{
    PoolCurrent();
    // The target may be destroyed during the delay, so the callback tests this weak reference
    // before it dereferences the raw pointer.
    engine::WeakRef<engine::GameObject> targetObject(&signTarget.gameObject());
    engine::Transform* target = &signTarget;
    Invoke(kSpawnCall, delay, [this, targetObject, target] {
        if (targetObject) SpawnMaxSign(*target);
    });
}

void CharacterMaxSignHandler::SpawnMaxSign(engine::Transform& signTarget)
{
    PoolCurrent();
    if (!maxSignPrefab) return;
    currentMaxSign = CharacterMaxSign::Create(*maxSignPrefab, transform(), mainCamera);
    if (currentMaxSign) currentMaxSign->SetInitials(signTarget);
}

void CharacterMaxSignHandler::DisableMaxSign()
{
    // A sign still on its way would otherwise pop up after the backpack was emptied.
    CancelInvoke(kSpawnCall);
    PoolCurrent();
}

void CharacterMaxSignHandler::Awake()
{
    // The first handler to wake stays the instance for as long as it lives.
    if (!instance_) instance_.Reset(this);
}

void CharacterMaxSignHandler::PoolCurrent()
{
    if (!currentMaxSign) return;
    currentMaxSign->Pool();
    currentMaxSign = nullptr;
}
