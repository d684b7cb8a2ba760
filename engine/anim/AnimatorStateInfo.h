#pragma once
// What an Animator layer is playing, as gameplay and the renderer read it. The names view
// the controller's (or the clip set's) data and stay valid while that data is unchanged.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;      // the state; empty when the layer plays nothing
    std::string_view clipName;  // the clip after any override
    float normalizedTime = 0.0f;  // whole part: passes completed; above 1 once a one-shot clip has ended
    float length = 0.0f;          // clip seconds
    float speed = 1.0f;           // the state's speed
    bool loop = false;

    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

}  // namespace engine
