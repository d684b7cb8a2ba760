#pragma once
// One line of immediate-mode text on the screen (the frame-time overlay).
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Color.h"

namespace engine {

struct ScreenLabel {
    Vector2 position{};  // top-left corner, screen pixels from the top-left of the screen
    Vector2 size{};      // width and height in pixels
    std::string text;
    int fontSize = 0;  // pixels; 0 lets the client choose
    Color color = Color::white();
};

}  // namespace engine
