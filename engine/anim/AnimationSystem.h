#pragma once
// The scene's animation pass. Once per frame, in the AfterUpdate hooks (order kHookOrder),
// every enabled Animator advances, then every enabled Animation (clip player), each list in
// the order its members were enabled (a member leaving hands its place to the last one);
// animation events fire inside this pass. Players enabled during the pass join it at once.
//
// For the renderer: the live players, and the clips started during the last completed frame
// (from the previous frame's FrameEnd to this one's; read it after Application::Frame).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/SceneService.h"

namespace engine {

class Animation;
class Animator;
class Component;
class Scene;

class AnimationSystem : public SceneService {
public:
    static constexpr int kHookOrder = 100;
    static constexpr int kFrameEndOrder = 1000;  // after other FrameEnd hooks that may start clips

    struct ClipStart {
        WeakRef<Component> player;  // the Animator or Animation
        int layer = 0;              // animator layer; 0 for a clip player
        std::string state;          // animator state; empty for a clip player
        std::string clip;
    };

    explicit AnimationSystem(Scene& scene);

    const std::vector<Animator*>& animators() const { return animators_; }
    const std::vector<Animation*>& animations() const { return animations_; }
    std::span<const ClipStart> ClipsStartedThisFrame() const { return {lastFrameStarts_.data(), lastFrameCount_}; }

    // Called by the players.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(Animation& animation);
    void Unregister(Animation& animation);
    void ReportClipStart(Component& player, int layer, std::string_view state, std::string_view clip);

private:
    void Tick();
    void EndFrame();
    template <class T>
    void Add(std::vector<T*>& list, T& member);
    template <class T>
    void Remove(std::vector<T*>& list, T& member);
    template <class T>
    void Compact(std::vector<T*>& list);

    Scene* scene_;
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    bool ticking_ = false;
    bool hasHoles_ = false;  // members left during the pass: null places until it ends
    std::vector<ClipStart> starts_;
    std::vector<ClipStart> lastFrameStarts_;
    // The records in use at the front of each list: the ones after stay for reuse, so their
    // names keep their storage and a frame's reports do not allocate once the lists are grown.
    std::size_t startCount_ = 0;
    std::size_t lastFrameCount_ = 0;
};

}  // namespace engine
