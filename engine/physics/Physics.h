/*
 * Forwards each query to the PhysicsWorld service of the given scene, so a component needs only
 * its scene to ask. Nothing is stored here: results land in the caller's hit or out arguments.
 * Shapes are seen where the world last placed them, not where a transform was moved since.
 */
#pragma once
// Short forms of the PhysicsWorld queries for component code: Physics::Raycast(scene(), ...).
// Semantics, order and defaults are those of PhysicsWorld.
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

struct Physics {
    static PhysicsWorld& World(Scene& scene) { return scene.GetService<PhysicsWorld>(); }

    static bool Raycast(Scene& scene, const Vector3& origin, const Vector3& direction, float maxDistance,
                        LayerMask mask, RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Collide)
    {
        return World(scene).Raycast(origin, direction, maxDistance, mask, hit, triggers);
    }
    // The mask is a set of bits, so a bare 3 passed here means layers 0 and 1; use
    // LayerMask::Layer(3) for layer 3.
    static bool Raycast(Scene& scene, const Vector3& origin, const Vector3& direction,
                        float maxDistance = PhysicsWorld::kInfinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::Collide)
    {
        return World(scene).Raycast(origin, direction, maxDistance, mask, triggers);
    }
    // The old contents of out are dropped, and the result equals its new size.
    static int RaycastAll(Scene& scene, const Vector3& origin, const Vector3& direction, float maxDistance,
                          LayerMask mask, std::vector<RaycastHit>& out, QueryTriggers triggers = QueryTriggers::Collide)
    {
        return World(scene).RaycastAll(origin, direction, maxDistance, mask, out, triggers);
    }
    static int OverlapSphere(Scene& scene, const Vector3& center, float radius, LayerMask mask,
                             std::vector<Collider*>& out, QueryTriggers triggers = QueryTriggers::Collide)
    {
        return World(scene).OverlapSphere(center, radius, mask, out, triggers);
    }
    // Ends at the first accepted shape and builds no list, so it does less work than OverlapSphere
    // for a yes or no.
    static bool CheckSphere(Scene& scene, const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                            QueryTriggers triggers = QueryTriggers::Collide)
    {
        return World(scene).CheckSphere(center, radius, mask, triggers);
    }
};

}  // namespace engine
