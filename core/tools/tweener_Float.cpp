/*
 * Steps a float from one value to another on a child object made by Create. Nothing moves until
 * Tween sets isTweenAllowed; after that one of the two update methods passes its time step to
 * Tweening, which reports the value and, at the end, completes and destroys the child.
 */
#include "core/tools/tweener_Float.h"

#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

tweener_Float& tweener_Float::Create(engine::GameObject& animated)
{
    return animated.CreateChild("Tweener").AddComponent<tweener_Float>();
}

tweener_Float& tweener_Float::Tween(const TweenValueHelper<float>& initialValues)
{
    tweenValueHelper_Float = initialValues;
    isTweenAllowed = true;
    return *this;
}

void tweener_Float::Cancell()
{
    // When tweenAction itself cancels, the cleared flag makes Tweening return before it reaches
    // onCompleteAction.
    isTweenAllowed = false;
    scene().Destroy(gameObject());
}

void tweener_Float::FixedUpdate()
{
    if (isTweenAllowed && tweenValueHelper_Float.usePhysix) Tweening(time().fixedDeltaTime());
}

void tweener_Float::Update()
{
    if (isTweenAllowed && !tweenValueHelper_Float.usePhysix) Tweening(time().deltaTime());
}

void tweener_Float::Tweening(float diff)
{
    TweenValueHelper<float>& h = tweenValueHelper_Float;
    const float value = h.Advance(diff);
    if (h.tweenAction) h.tweenAction(value);
    if (!isTweenAllowed || h.t < 1.0f) return;  // still running, or cancelled by the callback
    isTweenAllowed = false;
    h.hasFinished = true;
    if (h.onCompleteAction) h.onCompleteAction();
    scene().Destroy(gameObject());
}
