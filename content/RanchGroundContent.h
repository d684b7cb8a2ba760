#pragma once
// The ranch's ground: the market floor, the path and the wild-hunt ground as floors on their
// layers, and the fences around them.
namespace engine {
class Scene;
}

void AddRanchGround(engine::Scene& scene);
