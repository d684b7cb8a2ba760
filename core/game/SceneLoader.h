#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

// On its first frame, replaces the current scene with the scene of build index sceneIndex.
class SceneLoader : public engine::Component {
public:
    std::int32_t sceneIndex = 0;

    void Start() override;
};
