/*
 * Answers lookups by name over the controller's plain lists, returning an index or -1. Each search
 * is linear and takes the first match, so a later duplicate name is never found; DefaultState
 * builds on FindState to choose where a layer begins.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorController::FindParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const
{
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const
{
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const std::vector<State>& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultState(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const Layer& l = layers[static_cast<std::size_t>(layer)];
    if (l.states.empty()) return -1;
    if (l.defaultState.empty()) return 0;
    // A default name that matches no state falls back to the first one, so a layer with states has
    // somewhere to start.
    const int found = FindState(layer, l.defaultState);
    return found >= 0 ? found : 0;
}

}  // namespace engine
