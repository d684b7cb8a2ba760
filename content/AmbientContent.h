#pragma once
// The ranch's ambient pieces: the waterfall behind the far north-east of the wild-hunt ground
// (its water scrolling down the sheet, a rock the hunter cannot walk into) and the frame-time
// overlay that the settings panel's third toggle shows and hides.
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class Setting;
class WaterFallHandler;

struct AmbientTuning {
    // The waterfall model: rock cliff and water sheet across its local x, water and pool facing
    // its local +z, origin on the ground in the middle of its footprint.
    engine::Vector3 waterfallPosition;
    float waterfallYaw;            // degrees; turns the model's front toward the ground
    engine::Vector3 waterfallSize;  // footprint and height: local x, y, z
    float waterfallAnimationTime;  // seconds for the water to scroll down one texture length
};
const AmbientTuning& DefaultAmbientTuning();

struct AmbientScene {
    engine::GameObject* waterfall = nullptr;
    WaterFallHandler* waterFallHandler = nullptr;
    engine::GameObject* frameTimeDisplay = nullptr;  // carries the FPSDisplay
};

// Builds the waterfall and the frame-time overlay; the overlay is shown by `settings` (null:
// left hidden).
AmbientScene AddAmbientEffects(engine::Scene& scene, Setting* settings,
                               const AmbientTuning& tuning = DefaultAmbientTuning());
