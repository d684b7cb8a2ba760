#pragma once
// Plays an AnimatorController on its object: parameters by name, one current state per layer,
// layer weights, an installable clip set, and the events of the clips it plays.
//
// Each frame, in the animation pass (AnimationSystem): every layer first takes at most one
// transition (triggers used by taken transitions are reset once all layers have decided),
// then each layer's state advances by frame time x speed x the state's speed and fires the
// events it passes; a layer of weight 0 advances silently (the base layer always weighs 1).
// Parameters set outside the pass act in the next pass; a state entered by Play or a
// transition starts advancing in the same pass.
//
// Parameters the controller does not declare are made on first Set (typed by that call); an
// unknown parameter reads as false / 0; a Set of the wrong type is ignored.
// Disabling stops the animator; when it is enabled again it restarts from the default states
// with the default parameter values (Rebind), unless keepStateOnDisable.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventDispatcher.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;
class AnimatorOverrideController;

class Animator : public Component {
public:
    float speed = 1.0f;  // negative counts as 0
    bool keepStateOnDisable = false;

    // Controller and clip set
    void SetController(const AnimatorController* controller);  // rebinds at once
    const AnimatorController* controller() const { return controller_; }
    // Swaps the clips of the states the set names (null removes the set); current states keep
    // their normalized time. A set that names a controller installs that controller first.
    void SetOverrideController(const AnimatorOverrideController* overrides);
    const AnimatorOverrideController* overrideController() const { return overrides_; }
    // Default states at their start, default parameter values and layer weights.
    void Rebind();

    // Parameters
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads a trigger
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }
    const std::vector<AnimatorController::Parameter>& parameters() const { return parameters_; }

    // Layers and states
    int layerCount() const { return static_cast<int>(layers_.size()); }
    void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]
    float GetLayerWeight(int layer) const;
    // Enters the state (restarting it when current) at the given normalized time. Layer -1:
    // the first layer that has the state. False when there is no such state.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    const AnimationClip* GetCurrentClip(int layer) const;  // null when the layer plays nothing

    // Handlers called with the events named functionName (after the object's listeners).
    int AddEventHandler(std::string functionName, AnimationEventDispatcher::Handler handler);
    void RemoveEventHandler(int id) { dispatcher_.RemoveHandler(id); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct LayerState {
        int state = -1;
        const AnimationClip* clip = nullptr;  // the state's clip or its replacement
        ClipPlayback playback;
        double previousNormalized = 0.0;  // before the last advance, for exit times
        std::uint32_t generation = 0;     // changes whenever the layer enters a state
    };

    void Advance(float deltaTime);  // the animation pass
    bool AdvanceLayer(int layer, double seconds);
    void TakeTransition(int layer);
    bool CanTake(const LayerState& layer, const AnimatorController::Transition& transition) const;
    bool ConditionHolds(const AnimatorController::Condition& condition) const;
    void Enter(int layer, int state, float normalizedTime);
    const AnimationClip* ResolveClip(const AnimationClip& clip) const;
    void ReportCurrentClips();
    int FindParameter(std::string_view name) const;
    AnimatorController::Parameter* FindOrAdd(std::string_view name, AnimatorController::ParameterType type);

    const AnimatorController* controller_ = nullptr;
    const AnimatorOverrideController* overrides_ = nullptr;
    std::vector<AnimatorController::Parameter> parameters_;
    std::vector<LayerState> layers_;
    std::vector<float> weights_;
    std::vector<int> usedTriggers_;
    std::uint32_t bindGeneration_ = 0;
    bool needsRebind_ = false;
    AnimationEventDispatcher dispatcher_;
    AnimationSystem* system_ = nullptr;
    int systemSlot_ = -1;
};

}  // namespace engine
