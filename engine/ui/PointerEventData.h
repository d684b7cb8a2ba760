#pragma once
// What a pointer handler is told: one finger (or the mouse) from press to release.
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, from the bottom-left corner
    Vector2 delta;          // movement since the previous report of this pointer
    Vector2 pressPosition;  // where the press landed
    GameObject* rawPointerPress = nullptr;  // the topmost element under the press
    GameObject* pointerPress = nullptr;     // the object that took the press (its down, else click handler)
    GameObject* pointerDrag = nullptr;      // the object that takes the drag
    GameObject* pointerCurrentRaycast = nullptr;  // the topmost element under the pointer at the last press or release
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace engine
