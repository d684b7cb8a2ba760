#pragma once
// A pooled particle effect (footstep dust and the like): take one, place it, and let it return
// to its pool once played.
#include "core/pool/PooledMonobehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class ParticleSystem;
}

class ParticleSystemSource : public PooledMonobehaviour {
public:
    engine::ParticleSystem* particle = nullptr;

    // An active copy of the template with its old particles cleared; the effect plays by itself
    // on activation.
    static ParticleSystemSource* Create(ParticleSystemSource& prefab);

    ParticleSystemSource& SetPosition(const engine::Vector3& position);
    // Returns to the pool after the effect's duration (game time).
    ParticleSystemSource& PoolAfterPlayed();
    // Replaces any pending return with one after time seconds.
    void SetPoolTimer(float time);
    void Pool();
};
