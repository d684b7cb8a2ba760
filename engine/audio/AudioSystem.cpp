/*
 * Turns voice starts and stops into records for the host, stamped with the frame they belong to.
 * Enabled sources report through RecordStarted and RecordStopped, which both first drop lists left
 * from an earlier frame. A frame-end hook then sweeps the registered sources for voices that have
 * run out, records their stops and erases them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene) : scene_(&scene)
{
    scene.AddHook(ScenePhase::FrameEnd, 0, [this] { RetireEndedVoices(); });
}

void AudioSystem::Register(AudioSource& source)
{
    // Ids start at 1 and 0 means none given yet, so a source enabled again keeps its first id.
    if (source.sourceId_ == 0) source.sourceId_ = ++lastSourceId_;
    sources_.Add(source, source.registrySlot_);
}

void AudioSystem::Unregister(AudioSource& source) { sources_.Remove(source.registrySlot_); }

SoundRecord AudioSystem::MakeRecord(const AudioSource& source, const AudioSource::Voice& voice) const
{
    SoundRecord record;
    record.voice = voice.id;
    record.source = source.sourceId_;
    record.clip = voice.clip;
    // Volume 0.8 with a scale of 1.5 gives 1.2, which is recorded as 1.
    record.volume = Mathf::Clamp01(source.volume * voice.volumeScale);
    record.loop = voice.loop;
    record.muted = muted_ || source.mute;
    record.startTime = static_cast<float>(voice.start);
    return record;
}

void AudioSystem::BeginRecordFrame()
{
    const int frame = scene_->time().frameCount();
    if (frame == recordFrame_) return;
    started_.clear();
    stopped_.clear();
    recordFrame_ = frame;
}

bool AudioSystem::RecordsAreCurrent() const { return recordFrame_ == scene_->time().frameCount(); }

void AudioSystem::RecordStarted(const AudioSource& source, const AudioSource::Voice& voice)
{
    BeginRecordFrame();
    started_.push_back(MakeRecord(source, voice));
}

void AudioSystem::RecordStopped(const AudioSource& source, const AudioSource::Voice& voice)
{
    BeginRecordFrame();
    stopped_.push_back(MakeRecord(source, voice));
}

const std::vector<SoundRecord>& AudioSystem::SoundsStartedThisFrame() const
{
    // Reading does not clear anything, so an earlier frame's records may still sit in the list;
    // the frame check hides them behind this empty one.
    static const std::vector<SoundRecord> kNone;
    return RecordsAreCurrent() ? started_ : kNone;
}

const std::vector<SoundRecord>& AudioSystem::SoundsStoppedThisFrame() const
{
    static const std::vector<SoundRecord> kNone;
    return RecordsAreCurrent() ? stopped_ : kNone;
}

void AudioSystem::CollectPlaying(std::vector<SoundRecord>& out) const
{
    const double now = scene_->time().timeAsDouble();
    for (const AudioSource* source : sources_.items())
        for (const AudioSource::Voice& voice : source->voices_)
            if (!voice.EndedAt(now)) out.push_back(MakeRecord(*source, voice));
}

void AudioSystem::RetireEndedVoices()
{
    const double now = scene_->time().timeAsDouble();
    for (AudioSource* source : sources_.items()) {
        auto& voices = source->voices_;
        if (voices.empty()) continue;
        // Stops are recorded before the erase, while the voices still exist, and both passes test
        // against the same time, so they pick the same voices.
        for (const AudioSource::Voice& voice : voices)
            if (voice.EndedAt(now)) RecordStopped(*source, voice);
        voices.erase(std::remove_if(voices.begin(), voices.end(),
                                    [now](const AudioSource::Voice& v) { return v.EndedAt(now); }),
                     voices.end());
    }
}

}  // namespace engine
