#pragma once
// The scene's enabled cameras, in the order they were enabled.
#include <vector>

#include "engine/scene/SceneService.h"

namespace engine {

class Camera;
class Scene;

class CameraRegistry : public SceneService {
public:
    explicit CameraRegistry(Scene&) {}

    const std::vector<Camera*>& cameras() const { return cameras_; }
    Camera* FindByTag(const char* tag) const;

    void Add(Camera& camera);
    void Remove(Camera& camera);

private:
    std::vector<Camera*> cameras_;  // a scene holds a handful, so removal keeps the order
};

}  // namespace engine
