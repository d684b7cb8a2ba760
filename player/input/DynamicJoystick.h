#pragma once
// A stick whose base is placed under the finger on each press and dragged along once the
// finger runs past moveThreshold radii. The base stays hidden unless onTouchDownEvent shows it.
#include "engine/ui/UiEvent.h"
#include "player/input/Joystick.h"

class DynamicJoystick : public Joystick {
public:
    float moveThreshold = 1.0f;  // input length beyond which the base trails the finger
    engine::UiEvent onTouchDownEvent;  // invoked on every press

    void Start() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                     const engine::Camera* camera) override;
};
