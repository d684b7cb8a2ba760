#pragma once
// Scrolls the waterfall's water down its sheet for ever: each cycle tweens the texture offset of
// the renderer's own material from (0, 0) to (0, 1) over animationTime, then starts again from 0.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Renderer;
}

class WaterFallHandler : public engine::Component {
public:
    engine::Renderer* waterFallRenderer = nullptr;
    float animationTime = 2.0f;  // seconds per cycle

    void Start() override;

private:
    void StartCycle();

    engine::TweenId cycle_ = engine::kNoTween;
};
