/*
 * Answers from the placement cached by the world while slot_ is set, otherwise from a freshly
 * computed shape; enabling and disabling join and leave that world.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Bounds Collider::bounds() const { return slot_ >= 0 ? bounds_ : ComputeWorldShape().bounds(); }

Vector3 Collider::ClosestPoint(const Vector3& p) const
{
    return (slot_ >= 0 ? shape_ : ComputeWorldShape()).ClosestPoint(p);
}

void Collider::OnEnable() { scene().GetService<PhysicsWorld>().Add(*this); }

void Collider::OnDisable()
{
    if (world_) world_->Remove(*this);
}

}  // namespace engine
