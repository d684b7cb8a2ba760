#pragma once
// A body that walks its object over the scene's navigation mesh (NavMesh), along a path to a
// destination or with a velocity set by hand, never leaving its area mask.
//
// Each frame, in the NavMesh's AfterUpdate hook, the agent moves by the frame time:
//   - along its path, speeding up by `acceleration` to `speed` and braking so that it comes to
//     rest `stoppingDistance` short of the end. There it has arrived: hasPath turns false,
//     remainingDistance reads 0, the destination and the path stay readable, and asking again
//     for the same destination costs nothing.
//   - at a link on its path: with autoTraverseOffMeshLink it crosses in a straight line at
//     `speed`; without, it stops at the link's start and reports isOnOffMeshLink until
//     CompleteOffMeshLink (put at the far end, the path goes on) or Warp.
//   - without a path, by the velocity last set (held until replaced, a destination is set, the
//     agent is stopped or warped), sliding along the borders of its mask.
// Paths are computed at once, so pathPending is always false.
// The object is moved only when the agent itself moves (updatePosition) and turned toward the
// movement by up to angularSpeed degrees per second (updateRotation). When something else
// moves the object (a tween, a parent), the agent takes the nearest ground to the object's new
// place at its next step and plans again from there.
#include <cstddef>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/OffMeshLinkData.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared (0: never starts)
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // stands still (velocity reads zero) and keeps its path
    int areaMask = NavMesh::kAllAreas;
    float radius = 0.5f;      // informational
    float height = 2.0f;      // informational
    float baseOffset = 0.0f;  // the object stands this far above the ground point

private:
    enum class LinkState { None, Waiting, Crossing };

    NavMesh* mesh_ = nullptr;  // while enabled
    int registryIndex_ = -1;
    int meshVersion_ = -1;
    bool placed_ = false;
    Vector3 position_;     // on the ground
    Vector3 lastWritten_;  // where the object was when the agent last moved or saw it
    Vector3 destination_;
    NavMeshPath path_;
    std::size_t corner_ = 0;  // the corner being walked to
    int pathMask_ = 0;        // the mask the path was planned on
    bool hasPath_ = false;
    bool pathDirty_ = false;  // plan again before walking on
    bool arrived_ = false;
    float pathSpeed_ = 0.0f;
    Vector3 velocity_;
    Vector3 manualVelocity_;
    bool manual_ = false;
    LinkState link_ = LinkState::None;
    OffMeshLinkData linkData_;
    std::size_t linkCorner_ = 0;  // the path corner where the link starts
    float linkTravelled_ = 0.0f;

public:
    // Plans a path to the ground nearest target; false (and no path) when there is none or the
    // agent is not on the mesh. Complete and partial paths both count.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();  // also leaves a link it waits on, standing where it is
    // Puts the agent on the ground nearest position (within 2 m) at once and moves its object
    // there; drops path, link and velocity. False, nothing changed, when no ground is near.
    bool Warp(const Vector3& position);

    Vector3 velocity() const { return velocity_; }  // over the ground (y is 0)
    void SetVelocity(const Vector3& velocity);      // while on a path only its speed is taken
    float remainingDistance() const;
    bool pathPending() const { return false; }
    bool hasPath() const { return hasPath_; }  // also while on a link of the path
    NavMeshPathStatus pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    Vector3 steeringTarget() const;

    bool isOnOffMeshLink() const { return link_ != LinkState::None; }  // waiting or crossing
    const OffMeshLinkData& currentOffMeshLinkData() const { return linkData_; }
    void CompleteOffMeshLink();

    Vector3 nextPosition() const { return position_ + Vector3(0.0f, baseOffset, 0.0f); }
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;

    void Step(float dt);
    NavMesh& Mesh() const;
    bool Place(const Vector3& near);
    void Replan();
    void FollowPath(float dt);
    void MoveByVelocity(float dt);
    void EnterLink(std::size_t corner);
    void CrossLink(float dt);
    void FinishLink();
    void Arrive();
    float SegmentLength(std::size_t k) const;
    void WriteTransform();
};

}  // namespace engine
