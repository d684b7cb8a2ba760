/*
 * Keeps the list of voices a source has going and tells the scene's sound system about each start
 * and stop. Enabling fetches the system and registers with it; while the system pointer is null,
 * the play calls do nothing. Ended voices stay in the list until the system's frame-end pass
 * erases them, so the queries here filter them out by time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

double AudioSource::Now() const { return time().timeAsDouble(); }

void AudioSource::StartVoice(const AudioClip& played, float volumeScale, bool looped, bool oneShot)
{
    Voice voice;
    voice.id = system_->NextVoiceId();
    voice.clip = played.name();
    voice.source = &played;
    voice.length = played.length;
    voice.start = Now();
    voice.volumeScale = volumeScale;
    // A clip of no length cannot loop: it ends as it starts.
    voice.loop = looped && played.length > 0.0f;
    voice.oneShot = oneShot;
    voices_.push_back(voice);
    system_->RecordStarted(*this, voices_.back());
}

void AudioSource::Play()
{
    if (!system_ || !clip) return;
    // Play removes the previous main voice before adding another, so at most one voice is not a
    // one-shot and the first match is it.
    auto main = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; });
    if (main != voices_.end()) {
        system_->RecordStopped(*this, *main);
        voices_.erase(main);
    }
    StartVoice(*clip, 1.0f, loop, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale)
{
    if (!system_ || !oneShot) return;
    StartVoice(*oneShot, volumeScale, false, true);
}

void AudioSource::Stop()
{
    if (system_)
        for (const Voice& voice : voices_) system_->RecordStopped(*this, voice);
    voices_.clear();
}

bool AudioSource::isPlaying() const { return voiceCount() > 0; }

const AudioClip* AudioSource::playingClip() const
{
    const double now = Now();
    for (const Voice& v : voices_)
        if (!v.oneShot && !v.EndedAt(now)) return v.source;
    return nullptr;
}

int AudioSource::voiceCount() const
{
    if (voices_.empty()) return 0;
    const double now = Now();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return !v.EndedAt(now); }));
}

float AudioSource::playbackTime() const
{
    const double now = Now();
    for (const Voice& v : voices_) {
        if (v.oneShot || v.EndedAt(now)) continue;
        const double elapsed = now - v.start;
        // A looping 2 s clip started at 10 reads 1.5 at time 13.5 (3.5 mod 2).
        return static_cast<float>(v.loop ? std::fmod(elapsed, double(v.length)) : elapsed);
    }
    return 0.0f;
}

void AudioSource::OnEnable()
{
    system_ = &scene().GetService<AudioSystem>();
    system_->Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable()
{
    // Stop records each stop through system_, so it has to run before the pointer is cleared.
    Stop();
    system_->Unregister(*this);
    system_ = nullptr;
}

}  // namespace engine
