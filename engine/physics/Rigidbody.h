#pragma once
// A physics body. The shapes on its object and below it belong to it, and trigger reports need
// a body on at least one side. The only collision response is a push-out: after moving, a
// non-kinematic body is pushed out of the solid shapes it overlaps (PhysicsWorld.h, step 3); it
// keeps no momentum from it, and kinematic bodies pass through everything.
//
// Each physics step, before the shapes are placed and triggers found:
//   - a MovePosition / MoveRotation asked for since the last step puts the body there (kinematic
//     or not; a non-kinematic body then skips its velocity for that step);
//   - otherwise a non-kinematic body adds gravity to `velocity` (when useGravity) and moves by it.
// A body with nothing under it falls for ever: bodies that walk on floors (the characters)
// either set useGravity = false or are kinematic.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity;  // metres per second; not used while kinematic

    // The body's placement: its object's world position and rotation.
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body at the next physics step (the latest call before the step wins).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // in the world's list; -1 while not enabled
    Vector3 targetPosition_;
    Quaternion targetRotation_;
    bool movePending_ = false;
    bool rotatePending_ = false;
};

}  // namespace engine
