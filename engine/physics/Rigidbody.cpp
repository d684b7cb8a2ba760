/*
 * Connects a body to the physics world and holds its move requests: MovePosition and MoveRotation
 * only record a target, which the next step applies.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(const Vector3& position)
{
    targetPosition_ = position;
    movePending_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    targetRotation_ = rotation.Normalized();
    rotatePending_ = true;
}

void Rigidbody::OnEnable() { scene().GetService<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable()
{
    // Dropped so that an old target can't move the body once it is enabled again.
    movePending_ = rotatePending_ = false;
    if (world_) world_->Remove(*this);
}

}  // namespace engine
