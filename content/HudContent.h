#pragma once
// The HUD: one screen-overlay canvas laid out for a 1080 × 1920 portrait design and scaled to
// the phone's screen. Pieces are added as its children in draw order (the joystick's full-screen
// touch area first, so every button drawn after it keeps its own presses).
namespace engine {
class Canvas;
class Scene;
}

engine::Canvas& AddHudCanvas(engine::Scene& scene);
