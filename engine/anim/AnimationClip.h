#pragma once
// A clip as the animation layer sees it: its name, its length, whether it loops and its
// events. The pose data itself is the renderer's business; it finds the clip by name.
// Every field has an initialiser, so designated initialisers may leave any of them out.
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

struct AnimationClip {
    std::string name{};
    float length = 0.0f;  // seconds; a clip of length 0 ends on its first frame
    bool loop = false;
    std::vector<AnimationEvent> events{};  // listed in time order
};

}  // namespace engine
