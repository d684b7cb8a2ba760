#pragma once
// What tweener_Float and Tweener_Vector3 share: a one-shot tween on its own "Tweener" child
// object that destroys itself when the tween completes or is cancelled, and dies with the
// animated object. Self names its record through the member pointer Self::kValues, so each
// tweener keeps its own field name.
//
// An object that tweens again and again (an animal's jumps) keeps one tweener instead (Reuse):
// it switches itself off between tweens rather than going, so a tween started once warm makes
// no scene object. Switched back on, it joins the end of the update order, as a new one would.
#include <utility>

#include "core/tools/TweenValueHelper.h"
#include "engine/app/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

template <class T, class Self>
class ValueTweener : public engine::Component {
public:
    bool isTweenAllowed = false;

    static Self& Create(engine::GameObject& animated) { return animated.CreateChild("Tweener").AddComponent<Self>(); }
    // The animated object's kept tweener, made into `kept` on first use and switched on again
    // when idle. While it is still tweening, a one-shot tweener comes instead, beside it.
    static Self& Reuse(engine::GameObject& animated, engine::WeakRef<Self>& kept)
    {
        Self& tweener = Keep(animated, kept);
        if (tweener.isTweenAllowed) return Create(animated);
        tweener.SetEnabled(true);
        return tweener;
    }
    // The kept tweener, made switched off when there is none yet (so that the first tween finds
    // it ready).
    static Self& Keep(engine::GameObject& animated, engine::WeakRef<Self>& kept)
    {
        Self* tweener = kept.Get();
        if (tweener && !tweener->gameObject().isDestroyPending()) return *tweener;
        tweener = &Create(animated);
        tweener->keptForReuse_ = true;
        tweener->SetEnabled(false);
        kept.Reset(tweener);
        return *tweener;
    }
    // Starts the tween; the first advance comes with the next frame or physics step.
    Self& Tween(const TweenValueHelper<T>& initialValues)
    {
        Values_() = initialValues;
        isTweenAllowed = true;
        return static_cast<Self&>(*this);
    }
    // The same from its parts, filling the record in place: a kept tweener's curve keeps its
    // storage, and callables that capture a pointer or two fit std::function's own buffer.
    template <class Action, class Complete>
    Self& Tween(const T& from, const T& to, float time, bool usePhysix, const engine::AnimationCurve& curve,
                Action&& tweenAction, Complete&& onCompleteAction)
    {
        TweenValueHelper<T>& h = Values_();
        h.from = from;
        h.to = to;
        h.time = time;
        h.currentTime = 0.0f;
        h.t = 0.0f;
        h.usePhysix = usePhysix;
        h.hasFinished = false;
        h.curve = curve;
        h.tweenAction = std::forward<Action>(tweenAction);
        h.onCompleteAction = std::forward<Complete>(onCompleteAction);
        isTweenAllowed = true;
        return static_cast<Self&>(*this);
    }
    // Stops without calling onCompleteAction.
    void Cancell()
    {
        isTweenAllowed = false;
        Finish();
    }
    TweenValueHelper<T> Values() const { return static_cast<const Self&>(*this).*Self::kValues; }

    void FixedUpdate() override
    {
        if (isTweenAllowed && Values_().usePhysix) Tweening(time().fixedDeltaTime());
    }
    void Update() override
    {
        if (isTweenAllowed && !Values_().usePhysix) Tweening(time().deltaTime());
    }

private:
    TweenValueHelper<T>& Values_() { return static_cast<Self&>(*this).*Self::kValues; }

    void Tweening(float diff)
    {
        TweenValueHelper<T>& h = Values_();
        const T value = h.Advance(diff);
        if (h.tweenAction) h.tweenAction(value);
        if (!isTweenAllowed || h.t < 1.0f) return;  // still running, or cancelled by the callback
        isTweenAllowed = false;
        h.hasFinished = true;
        if (h.onCompleteAction) h.onCompleteAction();
        if (!keptForReuse_)
            scene().Destroy(gameObject());
        else if (!isTweenAllowed)
            SetEnabled(false);  // unless the callback started its next tween
    }

    // A one-shot tweener goes; a kept one waits switched off.
    void Finish()
    {
        if (keptForReuse_)
            SetEnabled(false);
        else
            scene().Destroy(gameObject());
    }

    bool keptForReuse_ = false;
};
