#pragma once
// A stick whose base shows up where the finger lands and hides again on release.
#include "player/input/Joystick.h"

class FloatingJoystick : public Joystick {
public:
    void Start() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};
