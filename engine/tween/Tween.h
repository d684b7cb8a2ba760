#pragma once
// A handle on one running tween of a scene's Tweens service, for chaining setters right after
// starting it:
//   tweens.Move(gameObject(), target, 0.5f).SetEase(Ease::OutBack).SetOnComplete([this] { Land(); });
// Setters on a tween that has already ended do nothing. A Tween converts to its TweenId, which
// is what callers keep (ids are never reused, so a stale id cancels nothing); a Tween itself is
// for the statement that starts it. A callback may cancel or start tweens but must not replace
// itself (SetOnUpdate / SetOnComplete on its own tween) while it runs.
#include <cstdint>
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

namespace engine {

class AnimationCurve;
class Tweens;

using TweenId = std::uint64_t;  // 0 is never a tween
constexpr TweenId kNoTween = 0;

enum class TweenLoop : std::uint8_t {
    None,      // one run, then the completion callback
    Restart,   // each cycle starts again from the start value
    PingPong,  // cycles alternate forward and back
};

class Tween {
    Tweens* tweens_ = nullptr;
    TweenId id_ = kNoTween;

public:
    Tween() = default;
    Tween(Tweens* tweens, TweenId id) : tweens_(tweens), id_(id) {}

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }  // NOLINT: keeping the id is the common use

    Tween& SetEase(Ease ease);
    // The curve maps progress (0..1) to the blend factor; it is copied, and not clamped, so a
    // curve above 1 overshoots the end value.
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds of game time before the tween starts; moves and rotations take their start
    // placement when the delay is over.
    Tween& SetDelay(float seconds);
    // cycles: how many runs in all; 0 or less loops until cancelled (no completion callback).
    Tween& SetLoops(TweenLoop loop, int cycles = 0);
    // Float value tweens: the value; every other tween: its eased progress (0..1 apart from
    // overshooting eases and curves), called after the tween has placed its object.
    Tween& SetOnUpdate(std::function<void(float)> onUpdate);
    // Vector3 value tweens: the value; moves: the position just set (local for local moves);
    // scale tweens: the scale. Rotations never call it.
    Tween& SetOnUpdate(std::function<void(const Vector3&)> onUpdate);
    // Called once, right after the last update. Not called when the tween is cancelled (unless
    // asked for) or when its object is destroyed.
    Tween& SetOnComplete(std::function<void()> onComplete);
};

}  // namespace engine
