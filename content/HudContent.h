#pragma once
// The HUD: one screen-overlay canvas laid out for a 1080 × 1920 portrait design and scaled to
// the phone's screen. Pieces are added as its children in draw order (the joystick's full-screen
// touch area first, so every button drawn after it keeps its own presses).
namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Scene;
}

engine::Canvas& AddHudCanvas(engine::Scene& scene);

// A rect that fills its parent, seated on it (a new rect keeps where it stood).
engine::RectTransform& AddFullRect(engine::GameObject& object);
