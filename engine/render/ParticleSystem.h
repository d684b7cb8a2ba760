#pragma once
// A particle effect, headless: it keeps the effect's timing and its live particles (their ages)
// so gameplay can play, stop and clear it and ask whether it is playing. Drawing comes on top.
//
// One cycle lasts `duration` seconds, emitting `rateOverTime` particles per second; each lives
// `startLifetime` seconds. With `playOnAwake` the effect plays every time it is enabled (so a
// pooled effect replays from the start on each activation). Disabling stops playback; the live
// particles stay, frozen, until cleared. While enabled on an active object the effect is listed
// in the scene's RenderWorld.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float rateOverTime = 10.0f;

    // Starts a cycle from its beginning unless one is running.
    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    // Removes every live particle; playback is untouched.
    void Clear();
    void Emit(int count);

    // True from Play until the cycle ends (never, when looping) or Stop.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(ages_.size()); }
    float playbackTime() const { return playbackTime_; }  // seconds into the current cycle
    std::uint32_t renderId() const { return renderId_; }   // see RenderWorld

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::vector<float> ages_;
    float playbackTime_ = 0.0f;
    float emitDebt_ = 0.0f;  // the fraction of a particle owed to the next frame
    bool playing_ = false;
    std::uint32_t renderId_ = 0;
    int registrySlot_ = -1;
};

}  // namespace engine
