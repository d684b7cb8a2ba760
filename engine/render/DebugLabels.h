#pragma once
// Immediate-mode text: components that want a label on screen add it every frame they want it
// shown (from Update or LateUpdate). The list holds the labels of the current frame only: the
// first label added in a new frame drops those of the frame before, and a frame that adds none
// reads as empty. So the host, reading after Frame(), sees exactly what that frame drew.
#include <vector>

#include "engine/render/ScreenLabel.h"
#include "engine/scene/SceneService.h"

namespace engine {

class Scene;

class DebugLabels : public SceneService {
public:
    explicit DebugLabels(Scene& scene) : scene_(&scene) {}

    void Add(ScreenLabel label);
    const std::vector<ScreenLabel>& labels() const;  // this frame's, in the order added

private:
    Scene* scene_;
    std::vector<ScreenLabel> labels_;
    int frame_ = -1;  // the frame the labels belong to
};

}  // namespace engine
