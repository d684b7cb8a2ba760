#include "player/camera/OutOfMapRespawner.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterMovment.h"

void OutOfMapRespawner::OnTriggerEnter(engine::Collider& other)
{
    if (!other.gameObject().CompareTag("Player")) return;
    const auto* character = other.gameObject().GetComponent<CharacterColliderHndler>();
    if (!character || !character->CharacterController) return;
    character->CharacterController->transform().SetPosition(kRespawnPoint);
}
