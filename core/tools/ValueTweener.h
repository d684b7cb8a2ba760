#pragma once
// What tweener_Float and Tweener_Vector3 share: a one-shot tween on its own "Tweener" child
// object that destroys itself when the tween completes or is cancelled, and dies with the
// animated object. Self names its record through the member pointer Self::kValues, so each
// tweener keeps its own field name.
#include "core/tools/TweenValueHelper.h"
#include "engine/app/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

template <class T, class Self>
class ValueTweener : public engine::Component {
public:
    bool isTweenAllowed = false;

    static Self& Create(engine::GameObject& animated) { return animated.CreateChild("Tweener").AddComponent<Self>(); }
    // Starts the tween; the first advance comes with the next frame or physics step.
    Self& Tween(const TweenValueHelper<T>& initialValues)
    {
        Values_() = initialValues;
        isTweenAllowed = true;
        return static_cast<Self&>(*this);
    }
    // Stops without calling onCompleteAction.
    void Cancell()
    {
        isTweenAllowed = false;
        scene().Destroy(gameObject());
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
        scene().Destroy(gameObject());
    }
};
