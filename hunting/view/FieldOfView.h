#pragma once
// The hunter's eyes: every frame while scanning it finds the animals inside a horizontal view
// cone that no obstacle hides, keeps up to huntingCapacityAtOnce of them locked across frames,
// tells each one through ICatchable what it is this frame, and draws the cone as a flat mesh
// cut where obstacles block the view (in LateUpdate, after every frame update).
//
// Switched off (its character parked), it lets go of everything it saw: those animals are told
// they escaped and the target table is emptied.
//
// Obstacle rays ignore trigger volumes: a trigger never hides an animal. The first frame starts
// scanning unless StopFOV came first (a character enabled with a full backpack stays stopped).
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class ICatchable;

class FieldOfView : public engine::Component {
public:
    struct ViewCastInfo {
        bool hit = false;
        engine::Vector3 point;
        float dst = 0.0f;
        float angle = 0.0f;  // degrees
    };
    struct EdgeInfo {
        engine::Vector3 pointA;
        engine::Vector3 pointB;
    };
    // One locked target and its guard (its catchable's IsItAllowedToHuntMe). Kept in the
    // order the targets were locked, so every pass over the table goes the same way.
    struct LockedTarget {
        engine::Collider* collider = nullptr;
        std::function<bool()> guard;
        engine::WeakRef<engine::Object> life;  // the catchable: a destroyed one is dropped
    };
    struct SeenCatchable {
        ICatchable* catchable = nullptr;
        engine::WeakRef<engine::Object> life;
    };

    engine::MeshRenderer* renderer = nullptr;
    int huntingCapacityAtOnce = 1;
    float viewRadius = 10.0f;
    float viewAngle = 90.0f;  // the full cone width, degrees
    engine::LayerMask targetMask;
    engine::LayerMask obstacleMask;
    float meshResolution = 1.0f;  // rays per degree
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    float maskCutawayDst = 0.1f;
    engine::MeshFilter* viewMeshFilter = nullptr;
    std::shared_ptr<engine::Mesh> viewMesh;
    std::vector<engine::Collider*> validVisibleTargetsCollider;
    std::vector<engine::Collider*> allVisibleTargetsCollider;
    std::vector<LockedTarget> lastTargetedColliders;
    std::vector<SeenCatchable> lastFrameTargetsColliderHelper;
    bool hasFoundAnithing = false;
    bool hasTargetedAnithing = false;
    bool isScanningValid = false;

    void StartFOV();
    void AllowScan() { isScanningValid = true; }
    void StopFOV();
    void StopFOVVisuals();
    engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    bool IsTargetInHunterSight(const engine::Collider& target);
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(const ViewCastInfo& minCast, const ViewCastInfo& maxCast) const;
    void DrawFieldOfView();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void FindVisibleTargets();
    void AcquirePass();
    void EscapeCheck();
    void ReleaseAll();
    bool KeepAlive();
    void NotifyHunts();
    bool IsLocked(const engine::Collider* c) const;
    bool IsCandidate(const engine::Collider* c) const;
    void Unlock(const engine::Collider* c);
    int ViewSteps() const;  // rays across the cone, at least one
    void ReserveViewRoom(int steps);

    bool stoppedBeforeStart_ = false;
    std::vector<engine::Collider*> candidates_;
    std::vector<LockedTarget> released_;  // ReleaseAll's scratch: the two lists trade buffers, none is freed
    std::vector<engine::Vector3> viewPoints_;
    std::vector<engine::Vector3> vertices_;
    std::vector<int> triangles_;
};
