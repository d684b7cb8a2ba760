#pragma once
// The HUD: one screen-overlay canvas laid out for a 1080 × 1920 portrait design and scaled to
// the phone's screen. Pieces are added as its children in draw order (the joystick's full-screen
// touch area first, so every button drawn after it keeps its own presses).
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Scene;
}

engine::Canvas& AddHudCanvas(engine::Scene& scene);

// A rect that fills its parent, seated on it (a new rect keeps where it stood).
engine::RectTransform& AddFullRect(engine::GameObject& object);

// Where a HUD piece sits on its parent, in canvas units of the 1080 × 1920 reference screen: its
// anchor point on the parent, its own pivot, the offset from the anchor and its size.
struct HudBox {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};
};

// A child of `parent` named `name` with a rect placed by `box`.
engine::RectTransform& AddBox(engine::GameObject& parent, std::string name, const HudBox& box);
