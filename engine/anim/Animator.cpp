/*
 * Runs a layered state machine over shared controller data and turns elapsed time into clip
 * events. Entering a state, whether by rebind, Play or a transition, goes through Enter, which
 * resolves the clip against the installed set, restarts the playback and reports the start.
 * Advance first lets the layers choose transitions from parameters and playback times, then moves
 * the playbacks and dispatches events. layers_ mirrors the controller's layers by index, so a
 * change of controller must go through Rebind. Two counters, per binding and per layer, tell a
 * running event report that a handler changed things underneath it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/scene/Scene.h"

namespace engine {

using Parameter = AnimatorController::Parameter;
using ParameterType = AnimatorController::ParameterType;

// Controller and clip set

void Animator::SetController(const AnimatorController* controller)
{
    controller_ = controller;
    Rebind();
}

void Animator::SetOverrideController(const AnimatorOverrideController* overrides)
{
    // Stored before anything else because both paths below resolve clips through it, the Rebind
    // inside SetController included.
    overrides_ = overrides;
    if (overrides && overrides->controller && overrides->controller != controller_) {
        SetController(overrides->controller);
        return;
    }
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerState& layer = layers_[l];
        if (layer.state < 0 || !layer.clip) continue;
        const auto& state = controller_->layers[l].states[static_cast<std::size_t>(layer.state)];
        const AnimationClip* clip = ResolveClip(state.clip);
        if (clip == layer.clip) continue;
        // Must be read against the outgoing clip, so the previous set still has to exist here.
        // Half a second into a 1 s clip gives 0.5, and a 2 s replacement then resumes at 1 s.
        const double normalized = layer.playback.NormalizedTime(*layer.clip);
        layer.clip = clip;
        layer.playback.Seek(normalized * std::max(clip->length, 0.0f));
        ++layer.generation;  // events of the old clip stop here
        if (system_) system_->ReportClipStart(*this, static_cast<int>(l), state.name, clip->name);
    }
}

void Animator::Rebind()
{
    // Layer generations restart with the fresh LayerStates: a layer just bound is at 1 both before
    // and after another Rebind. Only this counter lets a running event report notice the change.
    ++bindGeneration_;
    needsRebind_ = false;
    parameters_ = controller_ ? controller_->parameters : std::vector<Parameter>{};
    usedTriggers_.reserve(parameters_.size());  // the first trigger taken in play finds room
    const std::size_t count = controller_ ? controller_->layers.size() : 0;
    layers_.assign(count, LayerState{});
    weights_.assign(count, 0.0f);
    for (std::size_t l = 0; l < count; ++l) {
        weights_[l] = l == 0 ? 1.0f : std::clamp(controller_->layers[l].defaultWeight, 0.0f, 1.0f);
        Enter(static_cast<int>(l), controller_->DefaultState(static_cast<int>(l)), 0.0f);
    }
}

// Looks the replacement up by clip name, so states whose clips share a name are replaced together.
const AnimationClip* Animator::ResolveClip(const AnimationClip& clip) const
{
    if (overrides_)
        if (const AnimationClip* replacement = overrides_->Find(clip.name)) return replacement;
    return &clip;
}

// Parameters

int Animator::FindParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null means the name exists with another type, which the setters treat as nothing to do. The
// pointer is good only until the next parameter is added, as that can move the vector's storage.
Parameter* Animator::FindOrAdd(std::string_view name, ParameterType type)
{
    const int i = FindParameter(name);
    if (i < 0) {
        parameters_.push_back(Parameter{.name = std::string(name), .type = type});
        return &parameters_.back();
    }
    Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return p.type == type ? &p : nullptr;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (Parameter* p = FindOrAdd(name, ParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = FindParameter(name);
    if (i < 0) return false;
    const Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) && p.boolValue;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (Parameter* p = FindOrAdd(name, ParameterType::Float)) p->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const
{
    const int i = FindParameter(name);
    if (i < 0) return 0.0f;
    const Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return p.type == ParameterType::Float ? p.floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (Parameter* p = FindOrAdd(name, ParameterType::Int)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const
{
    const int i = FindParameter(name);
    if (i < 0) return 0;
    const Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return p.type == ParameterType::Int ? p.intValue : 0;
}

// The trigger stays set across passes until a taken transition uses it or a reset or rebind clears
// it, so setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name)
{
    if (Parameter* p = FindOrAdd(name, ParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    const int i = FindParameter(name);
    if (i < 0) return;
    Parameter& p = parameters_[static_cast<std::size_t>(i)];
    if (p.type == ParameterType::Trigger) p.boolValue = false;
}

// Layers and states

void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer <= 0) return;  // the base layer always weighs 1
    const auto index = static_cast<std::size_t>(layer);
    // A weight may be set for a layer the controller does not have; the list grows with zeros in
    // between. The next Rebind cuts it back to the controller's layers.
    if (index >= weights_.size()) weights_.resize(index + 1, 0.0f);
    weights_[index] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const
{
    if (layer == 0) return 1.0f;
    if (layer < 0 || static_cast<std::size_t>(layer) >= weights_.size()) return 0.0f;
    return weights_[static_cast<std::size_t>(layer)];
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    if (!controller_) return false;
    const float start = std::max(normalizedTime, 0.0f);
    // A negative layer searches upward from 0; a given layer is tried alone, hence the break
    // below. On failure nothing has changed.
    for (int l = layer < 0 ? 0 : layer; l < layerCount(); ++l) {
        const int state = controller_->FindState(l, stateName);
        if (state >= 0) {
            Enter(l, state, start);
            return true;
        }
        if (layer >= 0) break;
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    const AnimationClip* clip = GetCurrentClip(layer);
    if (!clip) return {};
    const LayerState& l = layers_[static_cast<std::size_t>(layer)];
    const auto& state = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(l.state)];
    return {.name = state.name,
            .clipName = clip->name,
            .normalizedTime = static_cast<float>(l.playback.NormalizedTime(*clip)),
            .length = clip->length,
            .speed = state.speed,
            .loop = clip->loop && clip->length > 0.0f};
}

// A layer index out of range gives null rather than failing, and GetCurrentAnimatorStateInfo
// relies on that check before it indexes the layer.
const AnimationClip* Animator::GetCurrentClip(int layer) const
{
    if (layer < 0 || layer >= layerCount()) return nullptr;
    const LayerState& l = layers_[static_cast<std::size_t>(layer)];
    return l.state >= 0 ? l.clip : nullptr;
}

// The caller guarantees that both indices fit the controller; state -1 empties the layer. The
// generation moves even when the same state is re-entered, so a Play from an event handler ends
// the report that called it.
void Animator::Enter(int layer, int state, float normalizedTime)
{
    LayerState& l = layers_[static_cast<std::size_t>(layer)];
    l.state = state;
    ++l.generation;
    if (state < 0) {
        l.clip = nullptr;
        l.playback.Restart();
        l.previousNormalized = 0.0;
        return;
    }
    const auto& s = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    l.clip = ResolveClip(s.clip);
    l.playback.Restart(static_cast<double>(normalizedTime) * std::max(l.clip->length, 0.0f));
    l.previousNormalized = l.playback.NormalizedTime(*l.clip);
    if (system_) system_->ReportClipStart(*this, layer, s.name, l.clip->name);
}

// Events

int Animator::AddEventHandler(std::string functionName, AnimationEventDispatcher::Handler handler)
{
    return dispatcher_.AddHandler(std::move(functionName), std::move(handler));
}

// Lifecycle

void Animator::OnEnable()
{
    system_ = &scene().GetService<AnimationSystem>();
    system_->Register(*this);
    // By now system_ is set, which both branches need for reporting clip starts. With the flag
    // still set from OnDisable, the Rebind discards a Play or parameter change made while
    // disabled.
    if (needsRebind_)
        Rebind();
    else
        ReportCurrentClips();
}

void Animator::OnDisable()
{
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
    needsRebind_ = !keepStateOnDisable;
}

void Animator::ReportCurrentClips()
{
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerState& layer = layers_[l];
        if (layer.state < 0 || !layer.clip) continue;
        const auto& state = controller_->layers[l].states[static_cast<std::size_t>(layer.state)];
        system_->ReportClipStart(*this, static_cast<int>(l), state.name, layer.clip->name);
    }
}

// The animation pass

void Animator::Advance(float deltaTime)
{
    if (!controller_ || layers_.empty()) return;
    usedTriggers_.clear();
    // All layers decide before any trigger is reset, so one trigger can drive transitions on
    // several layers in a pass. Event handlers run only in the later loop, so they cannot make the
    // collected parameter indices stale.
    for (int l = 0; l < layerCount(); ++l) TakeTransition(l);
    for (int p : usedTriggers_) parameters_[static_cast<std::size_t>(p)].boolValue = false;

    const double seconds = static_cast<double>(std::max(speed, 0.0f)) * deltaTime;
    for (int l = 0; l < layerCount(); ++l)
        if (!AdvanceLayer(l, seconds)) return;
}

// False tells Advance to stop the whole pass, which is needed after a disable or a rebind; a
// handler that only switches this layer's state still lets the later layers advance.
bool Animator::AdvanceLayer(int layer, double seconds)
{
    LayerState& l = layers_[static_cast<std::size_t>(layer)];
    if (l.state < 0 || !l.clip) return true;
    const auto& state = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(l.state)];
    const AnimationClip& clip = *l.clip;
    const double delta = seconds * std::max(state.speed, 0.0f);
    l.previousNormalized = l.playback.NormalizedTime(clip);
    if (GetLayerWeight(layer) <= 0.0f) {
        l.playback.Advance(clip, delta, {});
        return true;
    }

    // A handler may switch this layer's state, rebind or disable the animator: the report stops
    // then, and `l` may no longer be valid.
    const std::uint32_t bind = bindGeneration_;
    const std::uint32_t generation = l.generation;
    auto sink = [this, layer, bind, generation](const AnimationEvent& event) {
        dispatcher_.Dispatch(gameObject(), event);
        // The order matters: layers_ may have shrunk in a rebind, so it is indexed only once the
        // binding is known to be the same.
        return isActiveAndEnabled() && bindGeneration_ == bind &&
               layers_[static_cast<std::size_t>(layer)].generation == generation;
    };
    l.playback.Advance(clip, delta, ClipPlayback::EventSink::Bind(&sink));
    return isActiveAndEnabled() && bindGeneration_ == bind;
}

void Animator::TakeTransition(int layer)
{
    const auto& data = controller_->layers[static_cast<std::size_t>(layer)];
    const LayerState& l = layers_[static_cast<std::size_t>(layer)];
    // Only If conditions use up a trigger; IfNot on a trigger passes because it is unset, so there
    // is nothing to reset.
    const auto take = [&](const AnimatorController::Transition& transition, int destination) {
        for (const auto& condition : transition.conditions) {
            if (condition.mode != AnimatorController::ConditionMode::If) continue;
            const int p = FindParameter(condition.parameter);
            if (p >= 0 && parameters_[static_cast<std::size_t>(p)].type == ParameterType::Trigger)
                usedTriggers_.push_back(p);
        }
        Enter(layer, destination, transition.offset);
    };

    // The first transition that can be taken wins, in list order. One whose destination is not in
    // the layer is skipped and the search goes on.
    for (const auto& transition : data.anyStateTransitions) {
        if (!CanTake(l, transition)) continue;
        const int destination = controller_->FindState(layer, transition.destination);
        if (destination < 0 || (destination == l.state && !transition.canTransitionToSelf)) continue;
        take(transition, destination);
        return;
    }
    if (l.state < 0) return;
    for (const auto& transition : data.states[static_cast<std::size_t>(l.state)].transitions) {
        if (!CanTake(l, transition)) continue;
        const int destination = controller_->FindState(layer, transition.destination);
        if (destination < 0) continue;
        take(transition, destination);
        return;
    }
}

bool Animator::CanTake(const LayerState& layer, const AnimatorController::Transition& transition) const
{
    for (const auto& condition : transition.conditions)
        if (!ConditionHolds(condition)) return false;
    if (!transition.hasExitTime || !layer.clip) return true;
    const AnimationClip& clip = *layer.clip;
    const double now = layer.playback.NormalizedTime(clip);
    const double exit = transition.exitTime;
    if (clip.loop && clip.length > 0.0f && exit < 1.0) {
        // possible in the frame after a pass crossed the exit point
        const double pass = std::floor(now - exit);
        // With exit 0.75 and a step from 1.6 to 1.8, pass is floor(1.05) = 1 and 1.75 lies after
        // 1.6, so the exit is open. At 2.0 the step began at 1.8, so it is closed until 2.75 is
        // crossed, even if the conditions come true meanwhile.
        return pass >= 0.0 && exit + pass > layer.previousNormalized;
    }
    return now >= exit;
}

bool Animator::ConditionHolds(const AnimatorController::Condition& condition) const
{
    // An unknown parameter keeps the 0, so IfNot holds for it, and so does Less with a positive
    // threshold. Double holds every int exactly, which float would not.
    double value = 0.0;
    if (const int i = FindParameter(condition.parameter); i >= 0) {
        const Parameter& p = parameters_[static_cast<std::size_t>(i)];
        switch (p.type) {
            case ParameterType::Float: value = p.floatValue; break;
            case ParameterType::Int: value = p.intValue; break;
            case ParameterType::Bool:
            case ParameterType::Trigger: value = p.boolValue ? 1.0 : 0.0; break;
        }
    }
    const double threshold = condition.threshold;
    switch (condition.mode) {
        case AnimatorController::ConditionMode::If: return value != 0.0;
        case AnimatorController::ConditionMode::IfNot: return value == 0.0;
        case AnimatorController::ConditionMode::Greater: return value > threshold;
        case AnimatorController::ConditionMode::Less: return value < threshold;
        case AnimatorController::ConditionMode::Equals: return value == threshold;
        case AnimatorController::ConditionMode::NotEqual: return value != threshold;
    }
    return false;
}

}  // namespace engine
