/*
 * Plays one clip at a time, held as an index and timed by a ClipPlayback. Both forms of Play end
 * in PlayAt, which rewinds, and AnimationSystem calls Advance while the component is registered,
 * from OnEnable to OnDisable. Event handlers run inside Advance and may call Play or Stop, so each
 * start and stop changes generation_, by which Advance can tell that its clip was replaced.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

bool Animation::Play()
{
    // A default clip without a name counts as absent, as it does in FindClip.
    if (clip.name.empty()) return false;
    return PlayAt(kDefaultClip);
}

bool Animation::Play(std::string_view name)
{
    const int index = FindClip(name);
    return index != kNoClip && PlayAt(index);
}

// The index must be one that ClipAt accepts, because next is used without a null check; both
// callers make sure of it.
bool Animation::PlayAt(int index)
{
    const AnimationClip* next = ClipAt(index);
    // A clip that has ended but is not yet stopped is restarted rather than carried on.
    if (playing_ && index == current_ && !playback_.HasEnded(*next)) return true;
    current_ = index;
    playing_ = true;
    playback_.Restart();
    ++generation_;
    if (system_) system_->ReportClipStart(*this, 0, {}, next->name);
    return true;
}

void Animation::Stop()
{
    playing_ = false;
    current_ = kNoClip;
    playback_.Restart();
    ++generation_;
}

bool Animation::IsPlaying(std::string_view name) const
{
    const AnimationClip* playing = currentClip();
    return playing && playing->name == name;
}

const AnimationClip* Animation::GetClip(std::string_view name) const { return ClipAt(FindClip(name)); }

const AnimationClip* Animation::currentClip() const { return playing_ ? ClipAt(current_) : nullptr; }

float Animation::normalizedTime() const
{
    const AnimationClip* playing = currentClip();
    return playing ? static_cast<float>(playback_.NormalizedTime(*playing)) : 0.0f;
}

// The default clip hides a listed clip of the same name, and among listed clips the first match
// wins.
int Animation::FindClip(std::string_view name) const
{
    if (!clip.name.empty() && clip.name == name) return kDefaultClip;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return kNoClip;
}

const AnimationClip* Animation::ClipAt(int index) const
{
    if (index == kDefaultClip) return &clip;
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) return nullptr;
    return &clips[static_cast<std::size_t>(index)];
}

int Animation::AddEventHandler(std::string functionName, AnimationEventDispatcher::Handler handler)
{
    return dispatcher_.AddHandler(std::move(functionName), std::move(handler));
}

void Animation::OnEnable()
{
    // Set before Play, since PlayAt reports the clip start only when system_ is there.
    system_ = &scene().GetService<AnimationSystem>();
    system_->Register(*this);
    if (playAutomatically) Play();
}

void Animation::OnDisable()
{
    Stop();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

void Animation::Advance(float deltaTime)
{
    if (!playing_) return;
    const AnimationClip* playing = ClipAt(current_);
    if (!playing) {  // the clip list changed under it
        Stop();
        return;
    }
    const double delta = static_cast<double>(std::max(speed, 0.0f)) * deltaTime;
    const std::uint32_t generation = generation_;
    // Answers false once a handler has disabled this component or started or stopped a clip. If 7
    // was captured and a handler plays another clip, generation_ is 8 and the old clip's pass is
    // over.
    auto sink = [this, generation](const AnimationEvent& event) {
        dispatcher_.Dispatch(gameObject(), event);
        return isActiveAndEnabled() && generation_ == generation;
    };
    if (!playback_.Advance(*playing, delta, ClipPlayback::EventSink::Bind(&sink))) return;
    // a handler may have changed the clip list: look the clip up again
    if (const AnimationClip* now = ClipAt(current_); now && playback_.HasEnded(*now)) Stop();
}

}  // namespace engine
