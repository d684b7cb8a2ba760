/*
 * Runs one vector tween on a child object. Create makes the child, Tween copies the settings in
 * and sets the flag, and then either Update or FixedUpdate, as usePhysix says, feeds Tweening
 * until the end is reached and the child is destroyed.
 */
#include "core/tools/Tweener_Vector3.h"

#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

Tweener_Vector3& Tweener_Vector3::Create(engine::GameObject& animated)
{
    return animated.CreateChild("Tweener").AddComponent<Tweener_Vector3>();
}

Tweener_Vector3& Tweener_Vector3::Tween(const TweenValueHelper<engine::Vector3>& initialValues)
{
    tweenValueHelper_Vactor3 = initialValues;
    isTweenAllowed = true;
    return *this;
}

void Tweener_Vector3::Cancell()
{
    isTweenAllowed = false;
    scene().Destroy(gameObject());
}

void Tweener_Vector3::FixedUpdate()
{
    if (isTweenAllowed && tweenValueHelper_Vactor3.usePhysix) Tweening(time().fixedDeltaTime());
}

void Tweener_Vector3::Update()
{
    if (isTweenAllowed && !tweenValueHelper_Vactor3.usePhysix) Tweening(time().deltaTime());
}

void Tweener_Vector3::Tweening(float diff)
{
    TweenValueHelper<engine::Vector3>& h = tweenValueHelper_Vactor3;
    const engine::Vector3 value = h.Advance(diff);
    if (h.tweenAction) h.tweenAction(value);
    // Advance clamps currentTime to time, so t ends at exactly 1: with time 0.5, a step of 0.2
    // from 0.4 gives 0.5 / 0.5. The final value has been reported by then.
    if (!isTweenAllowed || h.t < 1.0f) return;  // still running, or cancelled by the callback
    isTweenAllowed = false;
    h.hasFinished = true;
    if (h.onCompleteAction) h.onCompleteAction();
    scene().Destroy(gameObject());
}
