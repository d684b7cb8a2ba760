#pragma once
// Makes the pools of its templates, each at the template's initialPoolSize, when the scene
// starts: the first catch, splash or sign then takes a waiting copy instead of building its pool
// in the middle of a frame (a stutter on a phone).
#include <vector>

#include "engine/scene/Component.h"

class PooledMonobehaviour;

class PoolWarmUp : public engine::Component {
public:
    std::vector<PooledMonobehaviour*> templates;

    void Start() override;
};
