#pragma once
// The scene's sound state: every enabled AudioSource, a mute switch for the whole scene, and
// for the host the sounds that started and stopped in the current frame. A voice that stops on
// its own (its clip has run out) is recorded by the frame-end pass of the first frame whose
// game time reaches its end; isPlaying already reads false during that frame.
//
// The started and stopped lists hold the current frame's records only: the first record of a
// new frame drops the previous frame's, and a frame without any reads as empty. The host reads
// them after Frame(). A voice stopped in the frame it started is in both lists.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecord.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/scene/SceneService.h"

namespace engine {

class Scene;

class AudioSystem : public SceneService {
public:
    explicit AudioSystem(Scene& scene);

    // Silences every source of the scene (the sound setting); playback itself goes on.
    bool muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }

    const std::vector<SoundRecord>& SoundsStartedThisFrame() const;
    const std::vector<SoundRecord>& SoundsStoppedThisFrame() const;
    // Appends every voice playing now, with its current volume and mute state.
    void CollectPlaying(std::vector<SoundRecord>& out) const;
    const std::vector<AudioSource*>& sources() const { return sources_.items(); }

private:
    friend class AudioSource;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    std::uint32_t NextVoiceId() { return ++lastVoiceId_; }
    void RecordStarted(const AudioSource& source, const AudioSource::Voice& voice);
    void RecordStopped(const AudioSource& source, const AudioSource::Voice& voice);
    SoundRecord MakeRecord(const AudioSource& source, const AudioSource::Voice& voice) const;
    void BeginRecordFrame();
    bool RecordsAreCurrent() const;
    void RetireEndedVoices();

    Scene* scene_;
    ComponentRegistry<AudioSource> sources_;
    std::vector<SoundRecord> started_;
    std::vector<SoundRecord> stopped_;
    int recordFrame_ = -1;
    std::uint32_t lastSourceId_ = 0;
    std::uint32_t lastVoiceId_ = 0;
    bool muted_ = false;
};

}  // namespace engine
