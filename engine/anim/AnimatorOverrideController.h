#pragma once
// A clip set for an animator: replacement clips keyed by the name of the clip they replace
// (one set per animal kind, installed at run time with Animator::SetOverrideController). A
// replacement brings its own length, loop flag and events. With `controller` set, installing
// the set also makes that the animator's controller.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

class AnimatorController;

class AnimatorOverrideController : public Asset {
public:
    struct Override {
        std::string original{};
        AnimationClip replacement{};
    };

    using Asset::Asset;

    const AnimatorController* controller = nullptr;
    std::vector<Override> overrides{};

    // Adds the replacement, or replaces an earlier one for the same original.
    void Set(std::string original, AnimationClip replacement);
    const AnimationClip* Find(std::string_view original) const;  // null when not replaced
};

}  // namespace engine
