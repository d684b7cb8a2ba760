#pragma once
// A one-shot vector tween on its own "Tweener" child object; the object destroys itself when the
// tween completes or is cancelled, and dies with the animated object.
#include "core/tools/TweenValueHelper.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class Tweener_Vector3 : public engine::Component {
public:
    TweenValueHelper<engine::Vector3> tweenValueHelper_Vactor3;
    bool isTweenAllowed = false;

    static Tweener_Vector3& Create(engine::GameObject& animated);
    // Starts the tween; the first advance comes with the next frame or physics step.
    Tweener_Vector3& Tween(const TweenValueHelper<engine::Vector3>& initialValues);
    // Stops without calling onCompleteAction.
    void Cancell();
    TweenValueHelper<engine::Vector3> Values() const { return tweenValueHelper_Vactor3; }

    void FixedUpdate() override;
    void Update() override;

private:
    void Tweening(float diff);
};
