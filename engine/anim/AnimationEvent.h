#pragma once
// One event of a clip: at `time` seconds into the clip the clip's player calls the handlers
// named `functionName` with the parameters below (listeners on the player's object and
// handlers added on the player itself).
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip, clamped to [0, length]
    std::string functionName{};
    std::string stringParameter{};
    float floatParameter = 0.0f;
    int intParameter = 0;
};

}  // namespace engine
