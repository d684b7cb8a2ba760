#pragma once
// A trigger volume below the map: a player who falls into it is put back on the market floor.
// Only the player's position changes; the movement state, speed and backpack stay as they are,
// and the camera catches up through its normal follow.
//
// Characters have no gravity (their floor rays keep them level), so the player is dropped from
// kRespawnPoint straight onto the floor below it, found with the character's own floor masks;
// with no floor there it stays at the point itself.
#include "engine/math/Vector3.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"

class CharacterColliderHndler;

class OutOfMapRespawner : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr engine::Vector3 kRespawnPoint{15.0f, 3.0f, 2.33f};

    void OnTriggerEnter(engine::Collider& other) override;
};
