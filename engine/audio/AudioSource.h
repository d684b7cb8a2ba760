#pragma once
// An audio channel on an object: one main clip (Play, Stop, optionally looped) plus any number
// of overlapping one-shots. Playback runs in game time: a voice that does not loop stops once
// its clip's length has passed. Nothing is heard here; the scene's AudioSystem records what
// starts and stops for the client.
//
// A source plays only while enabled on an active object: Play and PlayOneShot are ignored
// otherwise, disabling it stops everything, and with `playOnAwake` each enable plays `clip`.
// A muted source (or a muted scene, see AudioSystem) still plays, silently: isPlaying stays
// true and a loop keeps its place, so a sound toggle turned back on finds the music where it
// would have been and game code sees the same state whatever the setting.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;  // the main clip
    float volume = 1.0f;        // 0..1; also scales the one-shots, live
    bool loop = false;          // read when Play starts the main clip
    bool mute = false;
    bool playOnAwake = true;

    // Starts the main clip from its beginning, replacing the main clip playing (one-shots go on).
    // Nothing without a clip.
    void Play();
    // Plays a clip once at volume × volumeScale, overlapping everything else on this source.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();

    // True while the main clip or any one-shot plays.
    bool isPlaying() const;
    // The main clip while it plays, else null; `clip` alone may name a clip that has ended, and
    // isPlaying may be true for a one-shot, so "is this loop already on?" asks this.
    const AudioClip* playingClip() const;
    // Seconds into the main clip (within the current loop); 0 when it is not playing.
    float playbackTime() const;
    int voiceCount() const;  // voices playing now
    // Names the source in sound records; given on first enable, kept for the source's life.
    std::uint32_t sourceId() const { return sourceId_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::uint32_t id = 0;
        std::string clip;
        float length = 0.0f;
        double start = 0.0;
        float volumeScale = 1.0f;
        bool loop = false;
        bool oneShot = false;
        const AudioClip* source = nullptr;  // for identity only, never read
        bool EndedAt(double now) const { return !loop && now >= start + length; }
    };
    void StartVoice(const AudioClip& played, float volumeScale, bool looped, bool oneShot);
    double Now() const;

    std::vector<Voice> voices_;
    AudioSystem* system_ = nullptr;  // set while enabled
    std::uint32_t sourceId_ = 0;
    int registrySlot_ = -1;
};

}  // namespace engine
