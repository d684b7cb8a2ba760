#pragma once
// Everything the designers set up: data assets, templates and the scenes in build order.
namespace engine {
class Application;
class Scene;
}
class PlayerData;

struct RanchContent {
    PlayerData* playerData = nullptr;
    int bootScene = -1;
    int ranchScene = -1;
};

// Registers the ranch's assets and scenes with the application (does not load a scene).
RanchContent LoadRanchContent(engine::Application& app);
