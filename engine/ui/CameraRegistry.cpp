/*
 * Holds the cameras in a plain list, where the order of adding decides which of several with the
 * same tag FindByTag returns.
 */
#include "engine/ui/CameraRegistry.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"

namespace engine {

Camera* CameraRegistry::FindByTag(const char* tag) const
{
    for (Camera* camera : cameras_)
        if (camera->gameObject().CompareTag(tag)) return camera;
    return nullptr;
}

void CameraRegistry::Add(Camera& camera)
{
    // Adding a camera twice keeps its first place.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera)
{
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

}  // namespace engine
