#pragma once
// Tuning shared by every customer (designer data): how long they shop and the dust they kick up.
#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"

class ParticleSystemSource;

class CustomerData : public engine::Asset {
public:
    using engine::Asset::Asset;

    // The whole parts of x and y bound the shopping counter's limit: drawn from x up to, but not
    // including, y (x itself when both are equal).
    engine::Vector2 buyActionRange{1.0f, 3.0f};
    ParticleSystemSource* footStepParticle = nullptr;  // template (a prefab's stored component)
};
