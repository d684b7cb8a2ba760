/*
 * Advances the registered players once per frame from the AfterUpdate hook, Animators before
 * Animations, and records the clips that start. Each player stores its own slot, so it can leave
 * its list without a search; during Tick it leaves a null that Compact closes afterwards. EndFrame
 * swaps the two start lists, so a frame's starts stay in lastFrameStarts_ until the next swap.
 */
#include "engine/anim/AnimationSystem.h"

#include <utility>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/app/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

AnimationSystem::AnimationSystem(Scene& scene) : scene_(&scene)
{
    scene.AddHook(ScenePhase::AfterUpdate, kHookOrder, [this] { Tick(); });
    scene.AddHook(ScenePhase::FrameEnd, kFrameEndOrder, [this] { EndFrame(); });
}

void AnimationSystem::Register(Animator& animator) { Add(animators_, animator); }
void AnimationSystem::Unregister(Animator& animator) { Remove(animators_, animator); }
void AnimationSystem::Register(Animation& animation) { Add(animations_, animation); }
void AnimationSystem::Unregister(Animation& animation) { Remove(animations_, animation); }

template <class T>
void AnimationSystem::Add(std::vector<T*>& list, T& member)
{
    // A slot of -1 means not registered, so registering twice adds nothing.
    if (member.systemSlot_ >= 0) return;
    member.systemSlot_ = static_cast<int>(list.size());
    list.push_back(&member);
}

template <class T>
void AnimationSystem::Remove(std::vector<T*>& list, T& member)
{
    const int slot = member.systemSlot_;
    if (slot < 0) return;
    member.systemSlot_ = -1;
    if (ticking_) {  // keep the places of the members still to run this pass
        list[static_cast<std::size_t>(slot)] = nullptr;
        hasHoles_ = true;
        return;
    }
    // The last member fills the gap: in a list of three, removing slot 0 moves the member of slot
    // 2 there and renumbers it. A member that was itself last has no slot left to write after the
    // pop, hence the early return.
    T* last = list.back();
    list.pop_back();
    if (last == &member) return;
    list[static_cast<std::size_t>(slot)] = last;
    last->systemSlot_ = slot;
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list)
{
    std::size_t kept = 0;
    for (T* member : list) {
        if (!member) continue;
        // Slots must follow the move, or a later Remove would clear the wrong place. With slot 1
        // of three empty, the member of slot 2 becomes slot 1.
        member->systemSlot_ = static_cast<int>(kept);
        list[kept++] = member;
    }
    list.resize(kept);
}

void AnimationSystem::Tick()
{
    const float dt = scene_->time().deltaTime();
    const float realDt = scene_->time().unscaledDeltaTime();
    ticking_ = true;
    // Goes by index and reads the size each time, because a player that registers during the pass
    // may reallocate the list; it is then advanced in this pass too.
    for (std::size_t i = 0; i < animators_.size(); ++i)
        if (Animator* animator = animators_[i]) animator->Advance(dt);
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (Animation* animation = animations_[i]) animation->Advance(animation->unscaledTime ? realDt : dt);
    ticking_ = false;
    if (hasHoles_) {
        Compact(animators_);
        Compact(animations_);
        hasHoles_ = false;
    }
}

void AnimationSystem::ReportClipStart(Component& player, int layer, std::string_view state, std::string_view clip)
{
    // Entries from startCount_ on are leftovers of earlier frames and are overwritten, so a new
    // one is made only when none is left.
    if (startCount_ == starts_.size()) starts_.emplace_back();
    ClipStart& start = starts_[startCount_++];
    start.player.Reset(&player);
    start.layer = layer;
    start.state.assign(state);
    start.clip.assign(clip);
}

void AnimationSystem::EndFrame()
{
    std::swap(starts_, lastFrameStarts_);
    lastFrameCount_ = startCount_;
    startCount_ = 0;
}

}  // namespace engine
