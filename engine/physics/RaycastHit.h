#pragma once
// What a ray cast met: the surface point, the outward surface normal there, the distance along
// the ray and the shape.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
