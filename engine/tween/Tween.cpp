/*
 * Implements the chained setters by looking up the tween's record through its id on every call and
 * writing straight into it. An empty handle or an ended tween finds no record, so the setter
 * changes nothing and still returns the handle for the next call.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/Tweens.h"

namespace engine {

Tween& Tween::SetEase(Ease ease)
{
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) {
        r->ease = ease;
        // Whichever SetEase overload ran last decides how progress is shaped.
        r->useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve)
{
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) {
        r->curve = curve;
        r->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    // Counted down before elapsed time moves; zero or less adds no wait.
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) r->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(TweenLoop loop, int cycles)
{
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) {
        r->loop = loop;
        // Zero is the stored form of endless, so SetLoops(Restart, -3) loops forever, while None
        // forces a single run.
        r->cyclesLeft = loop == TweenLoop::None ? 1 : (cycles > 0 ? cycles : 0);
    }
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void(float)> onUpdate)
{
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) r->onUpdate = std::move(onUpdate);
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void(const Vector3&)> onUpdate)
{
    // Stored apart from the float callback, so one tween can have both.
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) r->onUpdateVector = std::move(onUpdate);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> onComplete)
{
    if (auto* r = tweens_ ? tweens_->Find(id_) : nullptr) r->onComplete = std::move(onComplete);
    return *this;
}

}  // namespace engine
