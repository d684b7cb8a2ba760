/*
 * Runs an effect as a list of particle ages plus a playback clock. Update ages and removes
 * particles first, then moves the clock and emits what the elapsed time is owed. Enabling
 * registers the effect and may start it; disabling stops it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/app/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void ParticleSystem::Play()
{
    if (playing_) return;
    playing_ = true;
    playbackTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { ages_.clear(); }

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) ages_.push_back(0.0f);
}

void ParticleSystem::OnEnable()
{
    scene().GetService<RenderWorld>().Register(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable()
{
    // Clears playing_, without which Play on the next enable would return early and not restart
    // the cycle.
    Stop();
    scene().GetService<RenderWorld>().Unregister(*this);
}

void ParticleSystem::Update()
{
    const float dt = time().deltaTime();
    // Runs even when stopped, so particles already out still expire. New ones are added later and
    // start this frame at age 0.
    for (float& age : ages_) age += dt;
    ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [this](float age) { return age >= startLifetime; }),
                ages_.end());
    if (!playing_) return;

    // Emit only for the part of this frame that lies inside the cycle.
    float emitting = dt;
    playbackTime_ += dt;
    if (playbackTime_ >= duration) {
        // The duration check also keeps the loop below from running forever on a zero duration.
        if (looping && duration > 0.0f) {
            while (playbackTime_ >= duration) playbackTime_ -= duration;
        } else {
            // With duration 1, a clock going from 0.75 to 1.25 overshoots by 0.25, so only 0.25 of
            // the 0.5 seconds emits.
            emitting -= playbackTime_ - duration;
            playbackTime_ = duration;
            playing_ = false;
        }
    }
    emitDebt_ += rateOverTime * std::max(emitting, 0.0f);
    const int due = static_cast<int>(emitDebt_);
    // Keeps the fraction: 2.5 owed emits 2 now and carries 0.5.
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

}  // namespace engine
