#pragma once
// A clip player: named clips, one playing at a time. A clip that does not loop stops at its
// end (after its end events) and rewinds; a looping clip plays until stopped or replaced.
// With playAutomatically the default clip plays each time the component is enabled (so a
// pooled object replays it on every activation); disabling stops playback.
// Advanced in the animation pass (AnimationSystem), events fire there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventDispatcher.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

class Animation : public Component {
public:
    AnimationClip clip;               // the default clip
    std::vector<AnimationClip> clips;  // the other named clips
    bool playAutomatically = true;
    float speed = 1.0f;  // negative counts as 0
    bool unscaledTime = false;  // advances by real time, so it also plays while the game is paused

    // Plays the default clip / the named one (the default clip answers to its name too).
    // A clip already playing carries on without rewinding; another clip stops the current one.
    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;

    const AnimationClip* GetClip(std::string_view name) const;
    const AnimationClip* currentClip() const;  // the clip playing, or null
    float time() const { return playing_ ? static_cast<float>(playback_.time()) : 0.0f; }
    float normalizedTime() const;

    // Handlers called with the events named functionName (after the object's listeners).
    int AddEventHandler(std::string functionName, AnimationEventDispatcher::Handler handler);
    void RemoveEventHandler(int id) { dispatcher_.RemoveHandler(id); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    static constexpr int kNoClip = -2;
    static constexpr int kDefaultClip = -1;

    void Advance(float deltaTime);  // the animation pass
    int FindClip(std::string_view name) const;
    const AnimationClip* ClipAt(int index) const;
    bool PlayAt(int index);

    int current_ = kNoClip;  // kDefaultClip, an index into clips, or kNoClip
    bool playing_ = false;
    ClipPlayback playback_;
    std::uint32_t generation_ = 0;  // changes whenever a clip (re)starts or stops
    AnimationEventDispatcher dispatcher_;
    AnimationSystem* system_ = nullptr;
    int systemSlot_ = -1;
};

}  // namespace engine
