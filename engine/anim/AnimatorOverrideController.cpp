/*
 * Stores replacement clips by original name, one entry per name when added through Set, and finds
 * them by linear search.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <utility>

namespace engine {

void AnimatorOverrideController::Set(std::string original, AnimationClip replacement)
{
    for (Override& entry : overrides) {
        if (entry.original != original) continue;
        entry.replacement = std::move(replacement);
        return;
    }
    overrides.push_back({std::move(original), std::move(replacement)});
}

// The pointer leads into the vector, so adding an entry can invalidate it.
const AnimationClip* AnimatorOverrideController::Find(std::string_view original) const
{
    for (const Override& entry : overrides)
        if (entry.original == original) return &entry.replacement;
    return nullptr;
}

}  // namespace engine
