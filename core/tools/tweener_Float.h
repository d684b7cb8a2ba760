#pragma once
// A one-shot float tween on its own "Tweener" child object; the object destroys itself when the
// tween completes or is cancelled, and dies with the animated object.
#include "core/tools/TweenValueHelper.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class tweener_Float : public engine::Component {
public:
    TweenValueHelper<float> tweenValueHelper_Float;
    bool isTweenAllowed = false;

    static tweener_Float& Create(engine::GameObject& animated);
    // Starts the tween; the first advance comes with the next frame or physics step.
    tweener_Float& Tween(const TweenValueHelper<float>& initialValues);
    // Stops without calling onCompleteAction.
    void Cancell();
    TweenValueHelper<float> Values() const { return tweenValueHelper_Float; }

    void FixedUpdate() override;
    void Update() override;

private:
    void Tweening(float diff);
};
