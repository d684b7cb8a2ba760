#pragma once
// The settings and progress of one value tween (float or engine::Vector3), run by
// tweener_Float or Tweener_Vector3.
#include <functional>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/tween/AnimationCurve.h"

template <class T>
struct TweenValueHelper {
    T from{};
    T to{};
    float time = 0.0f;  // seconds; must be > 0, or the tween never completes
    float currentTime = 0.0f;
    float t = 0.0f;
    bool usePhysix = false;  // advance in the physics step rather than each frame
    bool hasFinished = false;
    engine::AnimationCurve curve;  // progress -> blend factor
    std::function<void(T)> tweenAction;
    std::function<void()> onCompleteAction;

    TweenValueHelper() = default;
    TweenValueHelper(T from_, T to_, float time_, bool usePhysix_, engine::AnimationCurve curve_,
                     std::function<void(T)> tweenAction_, std::function<void()> onCompleteAction_)
        : from(std::move(from_)),
          to(std::move(to_)),
          time(time_),
          usePhysix(usePhysix_),
          curve(std::move(curve_)),
          tweenAction(std::move(tweenAction_)),
          onCompleteAction(std::move(onCompleteAction_))
    {
    }

    // Moves the progress on by diff seconds and returns the value to report. The blend factor is
    // clamped to [0, 1], so a curve that overshoots never takes the value outside [from, to].
    // Without a positive duration the progress stays 0: the tween reports `from` and never ends.
    T Advance(float diff)
    {
        currentTime = engine::Mathf::Clamp(currentTime + diff, 0.0f, time);
        t = time > 0.0f ? currentTime / time : 0.0f;
        const float f = engine::Mathf::Clamp01(curve.Evaluate(t));
        return from + (to - from) * f;
    }
};
