#include "engine/app/Time.h"

#include <cmath>

namespace engine {

void Time::BeginFrame(double dt)
{
    if (!(dt > 0.0)) dt = 0.0;  // also catches NaN
    if (dt > kMaximumDeltaTime) dt = kMaximumDeltaTime;
    unscaledDeltaTime_ = static_cast<float>(dt);
    unscaledTime_ += dt;
    if (paused_) dt = 0.0;
    frameDeltaTime_ = static_cast<float>(dt);
    time_ += dt;
    ++frameCount_;
}

bool Time::BeginFixedStep()
{
    // A small tolerance so 3 frames of 1/150 s make exactly one 0.02 s step despite rounding,
    // and a float step that rounds up (0.2f) still fits a frame of 0.2 s.
    constexpr double kTolerance = 1e-6;
    if (fixedTime_ + fixedDeltaTime_ > time_ + kTolerance) return false;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
