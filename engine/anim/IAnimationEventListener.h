#pragma once
// Implemented by components that hear the animation events of the Animator or Animation on
// their own object (found by the player each time an event fires).
#include "engine/anim/AnimationEvent.h"

namespace engine {

class IAnimationEventListener {
public:
    virtual ~IAnimationEventListener() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
