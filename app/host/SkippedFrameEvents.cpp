/*
 * Buffers sound and vibration records across frames, with one flag telling whether a snapshot
 * already took the last frame's. BeforeFrame clears the flag and AddTo sets it, so records that
 * went out in a snapshot are not copied again.
 */
#include "app/host/SkippedFrameEvents.h"

#include "app/host/GameHost.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/scene/Scene.h"

namespace {

// With kept {a, b} and own {c}, own ends as {a, b, c} and kept is left empty, so the next snapshot
// cannot repeat them.
template <typename T>
void Prepend(std::vector<T>& kept, std::vector<T>& own)
{
    if (kept.empty()) return;
    kept.insert(kept.end(), own.begin(), own.end());
    own.swap(kept);
    kept.clear();
}

}  // namespace

void SkippedFrameEvents::BeforeFrame(GameHost& host)
{
    const bool keep = !snapshotted_ && host.app().hasScene();
    snapshotted_ = false;
    if (!keep) return;
    engine::Scene& scene = host.app().activeScene();
    const auto& audio = scene.GetService<engine::AudioSystem>();
    const auto& started = audio.SoundsStartedThisFrame();
    const auto& stopped = audio.SoundsStoppedThisFrame();
    const auto& vibrations = scene.GetService<engine::Haptics>().VibrationsThisFrame();
    started_.insert(started_.end(), started.begin(), started.end());
    stopped_.insert(stopped_.end(), stopped.begin(), stopped.end());
    vibrations_.insert(vibrations_.end(), vibrations.begin(), vibrations.end());
}

void SkippedFrameEvents::AddTo(RenderSnapshot& snapshot)
{
    snapshotted_ = true;
    Prepend(started_, snapshot.soundsStarted);
    Prepend(stopped_, snapshot.soundsStopped);
    Prepend(vibrations_, snapshot.vibrations);
}
