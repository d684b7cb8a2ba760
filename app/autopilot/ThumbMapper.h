#pragma once
// The autopilot's one finger (pointer 0): where the thumb rests on the screen, how a world
// direction becomes a push on the floating joystick (up the screen is the camera's forward over
// the ground, right is its right), and taps on HUD buttons.
#include <vector>

#include "app/host/GameHost.h"
#include "engine/math/Vector3.h"

class ThumbMapper {
public:
    void SetScreen(int width, int height);
    void SetCamera(const engine::Vector3& forward, const engine::Vector3& right);

    // The thumb pushes toward a world direction this frame (pressing first when it is up).
    void Push(const engine::Vector3& worldDirection, std::vector<PointerEvent>& out);
    // The thumb lifts (when it is down).
    void Lift(std::vector<PointerEvent>& out);
    void Press(float x, float y, std::vector<PointerEvent>& out);
    void Release(float x, float y, std::vector<PointerEvent>& out);
    // A touch given by other means (a tap's), so the thumb knows where it is.
    void Note(const PointerEvent& e);
    bool down() const { return down_; }

private:
    float restX_ = 540.0f, restY_ = 500.0f, reach_ = 220.0f;
    engine::Vector3 forward_{-1.0f, 0.0f, 0.0f}, right_{0.0f, 0.0f, 1.0f};
    bool down_ = false;
    bool pressedFresh_ = false;  // pressed on this frame: the push waits for the next
    float lastX_ = 0.0f, lastY_ = 0.0f;
    int tremble_ = 0;
};
