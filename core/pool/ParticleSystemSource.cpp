/*
 * Takes effects from their template's pool and returns them by deactivating the object, at once or
 * after a timer.
 */
#include "core/pool/ParticleSystemSource.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ParticleSystemSource* ParticleSystemSource::Create(ParticleSystemSource& prefab)
{
    ParticleSystemSource* source = prefab.Get<ParticleSystemSource>(true);
    if (source && source->particle) source->particle->Clear();
    return source;
}

ParticleSystemSource& ParticleSystemSource::SetPosition(const engine::Vector3& position)
{
    transform().SetPosition(position);
    return *this;
}

ParticleSystemSource& ParticleSystemSource::PoolAfterPlayed()
{
    Invoke("Pool", particle ? particle->duration : 0.0f, [this] { Pool(); });
    return *this;
}

void ParticleSystemSource::SetPoolTimer(float time)
{
    // Pending calls are found by name, so this string must match the one used in PoolAfterPlayed.
    CancelInvoke("Pool");
    Invoke("Pool", time, [this] { Pool(); });
}

// Deactivation runs OnDisable, which queues the copy again.
void ParticleSystemSource::Pool() { gameObject().SetActive(false); }
