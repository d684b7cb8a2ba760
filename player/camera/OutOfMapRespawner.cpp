/*
 * Traces a collider tagged "Player" that enters the volume to its CharacterMovment and sets that
 * object's transform to the spot RespawnPosition finds.
 */
#include "player/camera/OutOfMapRespawner.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterMovment.h"

namespace {

// Where the character lands: the floor under the respawn point, or the point itself.
engine::Vector3 RespawnPosition(const CharacterMovment& character)
{
    // The floor masks live in data, so without it no ray can be cast and the bare point is used.
    if (!character.data) return OutOfMapRespawner::kRespawnPoint;
    engine::RaycastHit floor;
    // Joining both masks lets market floor and wild-hunt floor alike count as a landing place.
    const engine::LayerMask floors = character.data->marketLayer | character.data->wildHuntLayer;
    const engine::Vector3 point = OutOfMapRespawner::kRespawnPoint;
    return character.IsCharacterGrounded(floors, point, floor) ? floor.point : point;
}

}  // namespace

void OutOfMapRespawner::OnTriggerEnter(engine::Collider& other)
{
    if (!other.gameObject().CompareTag("Player")) return;
    const auto* character = other.gameObject().GetComponent<CharacterColliderHndler>();
    // The tag alone does not prove a character: a tagged collider without the component, or with
    // its link unset, is ignored.
    if (!character || !character->CharacterController) return;
    CharacterMovment& movement = *character->CharacterController;
    movement.transform().SetPosition(RespawnPosition(movement));
}
