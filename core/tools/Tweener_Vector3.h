#pragma once
// A one-shot vector tween on its own "Tweener" child object (see ValueTweener).
#include "core/tools/ValueTweener.h"
#include "engine/math/Vector3.h"

class Tweener_Vector3 : public ValueTweener<engine::Vector3, Tweener_Vector3> {
public:
    TweenValueHelper<engine::Vector3> tweenValueHelper_Vactor3;

    static constexpr auto kValues = &Tweener_Vector3::tweenValueHelper_Vactor3;
};
