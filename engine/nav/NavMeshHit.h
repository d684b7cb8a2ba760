#pragma once
// Result of a navigation-mesh query (SamplePosition, Raycast).
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;  // the point found (on the mesh)
    Vector3 normal;    // Raycast: the border crossed, pointing back toward the ray's source
    float distance = 0.0f;
    int mask = 0;      // area bit of the ground at position (1 << area)
    bool hit = false;
};

}  // namespace engine
