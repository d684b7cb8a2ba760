/*
 * Plays one clip on its group's shared channel. A one-shot is handed over with a start time noted
 * for the progress query, while a loop becomes the channel's own clip.
 */
#include "progression/audio/SimpleAudioEvent.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

void SimpleAudioEvent::Play()
{
    if (!clip) return;
    // A group without a live channel is a setup error (the manager comes first); play nothing.
    engine::AudioSource* channel = source();
    if (!channel) return;
    // Other events use the same channel, so loop and volume are set again before each play.
    channel->loop = playType == PlayTypes::Loop;
    channel->volume = volume;
    if (playType == PlayTypes::OneShot) {
        channel->PlayOneShot(clip);
        playedStartTime = channel->time().time();
        return;
    }
    // A loop that is already playing is not restarted, though its volume has just been updated.
    if (channel->playingClip() == clip) return;
    channel->clip = clip;
    channel->Play();
}

void SimpleAudioEvent::Stop()
{
    // The channel is shared, so this is not limited to sounds this event started.
    if (engine::AudioSource* channel = source()) channel->Stop();
}

float SimpleAudioEvent::ClipLength() const { return clip ? clip->length : 0.0f; }

float SimpleAudioEvent::GetPassedNormalizedTime() const
{
    const engine::Time* clock = Clock();
    const float length = ClipLength();
    // With no clock or no clip length the sound counts as finished.
    if (!clock || length <= 0.0f) return 1.0f;
    // Not capped at 1: a 2 s clip started at 10 s reads 1.5 at 13 s.
    return (clock->time() - playedStartTime) / length;
}

const engine::Time* SimpleAudioEvent::Clock() const
{
    if (const engine::AudioSource* channel = source()) return &channel->time();
    // Without a live channel the application's clock serves instead, if there is one.
    return app() ? &app()->time() : nullptr;
}
