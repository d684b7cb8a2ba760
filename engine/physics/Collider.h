#pragma once
// Base of the collision shapes (BoxCollider, SphereCollider, CapsuleCollider). A shape takes its
// layer and tag from its game object and joins the scene's PhysicsWorld while it is enabled.
//
// Body: a shape belongs to the enabled Rigidbody on its own object or on the nearest parent
// (found when the shape is enabled and whenever a body above it is enabled or disabled; after
// re-parenting a shape under another body, call PhysicsWorld::SyncTransforms). Trigger reports
// go to the listeners on the shape's own object, never to the body's object.
//
// Placement: the world places every enabled shape each physics step from its transform and
// fields, except shapes marked isStatic (and without a body): those are placed when enabled
// and at the first step after (so fields set just after AddComponent count), then only by
// PhysicsWorld::SyncTransforms. Queries between steps see the shapes where the last step (or
// the enabling) put them.
#include <cstdint>

#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    bool isStatic = false;  // never moves once enabled (ignored for shapes with a body)

    // The world bounds the physics last placed it at; computed from the transform when the
    // shape is not enabled.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const { return body_; }
    // The point of the shape nearest to p (p itself when inside), as placed for the queries.
    Vector3 ClosestPoint(const Vector3& p) const;
    // Order in which shapes of the scene were first enabled (1, 2, ...; 0 before that). Query
    // results and trigger reports are ordered by it.
    std::uint32_t enableOrder() const { return order_; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shape in world space from the current transform and fields.
    virtual WorldShape ComputeWorldShape() const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    WorldShape shape_;
    Bounds bounds_;
    std::uint32_t order_ = 0;
    int leaf_ = -1;  // in the broad phase
    int slot_ = -1;  // in the world's list; -1 while not enabled
    bool settled_ = false;  // placed by a step since it was enabled
};

}  // namespace engine
