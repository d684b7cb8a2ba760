#pragma once
// A one-shot float tween on its own "Tweener" child object (see ValueTweener).
#include "core/tools/ValueTweener.h"

class tweener_Float : public ValueTweener<float, tweener_Float> {
public:
    TweenValueHelper<float> tweenValueHelper_Float;

    static constexpr auto kValues = &tweener_Float::tweenValueHelper_Float;
};
