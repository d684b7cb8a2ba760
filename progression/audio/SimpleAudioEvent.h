#pragma once
// One clip on its group's channel: a one-shot overlaps whatever the channel plays; a loop
// becomes the channel's main clip (and is left alone when that clip already plays).
#include "progression/audio/AudioEvent.h"

namespace engine {
class AudioClip;
class Time;
}  // namespace engine

class SimpleAudioEvent : public AudioEvent {
public:
    engine::AudioClip* clip = nullptr;
    float playedStartTime = 0.0f;  // game time of the last one-shot play

    using AudioEvent::Play;
    void Play() override;
    // Stops the whole channel, other events' sounds included.
    void Stop() override;

    float ClipLength() const;
    // Fraction of the clip played since the last one-shot (past 1 once it has ended);
    // 1 without a clip of some length.
    float GetPassedNormalizedTime() const;
    engine::AudioSource* AudioSource() const { return source(); }

private:
    const engine::Time* Clock() const;
};
