#include "app/autopilot/ThumbMapper.h"

#include <algorithm>
#include <cmath>

void ThumbMapper::SetScreen(int width, int height)
{
    // The thumb rests low in the middle of the screen and pushes a fifth of the narrow side: past
    // the joystick's rim, a full-speed push.
    restX_ = 0.5f * static_cast<float>(width);
    restY_ = 0.26f * static_cast<float>(height);
    reach_ = 0.2f * static_cast<float>(std::min(width, height));
}

void ThumbMapper::SetCamera(const engine::Vector3& forward, const engine::Vector3& right)
{
    forward_ = forward;
    right_ = right;
}

void ThumbMapper::Push(const engine::Vector3& d, std::vector<PointerEvent>& out)
{
    if (!down_) {
        Press(restX_, restY_, out);
        pressedFresh_ = true;
        return;
    }
    pressedFresh_ = false;
    float sx = d.x * right_.x + d.z * right_.z;
    float sy = d.x * forward_.x + d.z * forward_.z;
    const float length = std::sqrt(sx * sx + sy * sy);
    if (!(length > 1e-6f)) return;
    sx /= length;
    sy /= length;
    // A real thumb trembles by a pixel, so each push is a fresh drag.
    const float tremble = (tremble_++ % 2 == 0) ? 1.0f : -1.0f;
    const float x = restX_ + sx * reach_ + tremble, y = restY_ + sy * reach_;
    out.push_back({0, PointerPhase::Move, x, y});
    lastX_ = x;
    lastY_ = y;
}

void ThumbMapper::Lift(std::vector<PointerEvent>& out)
{
    if (down_) Release(lastX_, lastY_, out);
}

void ThumbMapper::Press(float x, float y, std::vector<PointerEvent>& out)
{
    out.push_back({0, PointerPhase::Down, x, y});
    down_ = true;
    lastX_ = x;
    lastY_ = y;
}

void ThumbMapper::Release(float x, float y, std::vector<PointerEvent>& out)
{
    out.push_back({0, PointerPhase::Up, x, y});
    down_ = false;
    lastX_ = x;
    lastY_ = y;
}

void ThumbMapper::Note(const PointerEvent& e)
{
    down_ = e.phase != PointerPhase::Up;
    lastX_ = e.x;
    lastY_ = e.y;
}
