/*
 * Each scan collects the shapes in reach and narrows them to those inside the cone with a clear
 * ray. With something in reach, FindVisibleTargets runs a first AcquirePass to see who is visible,
 * lets EscapeCheck report who has gone, tests the locks in KeepAlive, then rebuilds the visible
 * list with another pass before NotifyHunts makes its calls. These steps hand their results on
 * through member lists and flags, so their order matters. LateUpdate reads hasFoundAnithing and
 * either rebuilds the cone mesh or hides it.
 */
#include "hunting/view/FieldOfView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "hunting/view/ICatchable.h"

namespace {

ICatchable* CatchableOf(const engine::Collider& c) { return c.gameObject().GetComponent<ICatchable>(); }

// ICatchable is no engine object itself, so this casts across to the implementer's Object side. An
// implementer that is not an Object yields null and would count as destroyed from the start.
engine::WeakRef<engine::Object> LifeOf(ICatchable* catchable)
{
    return engine::WeakRef<engine::Object>(dynamic_cast<engine::Object*>(catchable));
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void FieldOfView::Start()
{
    // Room for every animal the wild ground holds to be in reach at once: the scan's lists
    // then keep their storage from the first frame.
    constexpr std::size_t kTargetsInReach = 32;
    candidates_.reserve(kTargetsInReach);
    validVisibleTargetsCollider.reserve(kTargetsInReach);
    allVisibleTargetsCollider.reserve(kTargetsInReach);
    lastTargetedColliders.reserve(kTargetsInReach);
    released_.reserve(kTargetsInReach);
    lastFrameTargetsColliderHelper.reserve(kTargetsInReach);
    // StartFOV clears stoppedBeforeStart_ and turns scanning on, so the flag is read first and the
    // earlier stop is put back afterwards.
    const bool keepStopped = stoppedBeforeStart_;
    StartFOV();
    if (keepStopped) isScanningValid = false;
}

void FieldOfView::StartFOV()
{
    isScanningValid = true;
    stoppedBeforeStart_ = false;
    // A restart (after each catch) empties the cone's mesh rather than making a new one: its
    // storage, grown to the widest cone, stays.
    if (viewMesh)
        viewMesh->Clear();
    else
        viewMesh = std::make_shared<engine::Mesh>();
    ReserveViewRoom(ViewSteps());
    if (viewMeshFilter) viewMeshFilter->SetMesh(viewMesh);
}

void FieldOfView::StopFOV()
{
    isScanningValid = false;
    stoppedBeforeStart_ = !hasStarted();
    // LateUpdate returns early once scanning is off, so the cone has to be hidden here or its last
    // shape would stay on screen.
    StopFOVVisuals();
    for (const SeenCatchable& seen : lastFrameTargetsColliderHelper)
        if (seen.life) seen.catchable->OnEscapedFromHunter();
}

void FieldOfView::OnDisable()
{
    // Switched off with its character (the stable parks it): what it saw is let go, so nothing
    // keeps fleeing from, or being caught by, a hunter who is no longer there. At teardown every
    // animal is already inactive and is left alone.
    for (const SeenCatchable& seen : lastFrameTargetsColliderHelper) {
        if (!seen.life) continue;
        const engine::Collider* collider = seen.catchable->MyCollider();
        if (collider && collider->gameObject().activeInHierarchy()) seen.catchable->OnEscapedFromHunter();
    }
    // Emptied so that the first scan after switching on again does not report these animals as
    // escaped a second time.
    lastFrameTargetsColliderHelper.clear();
    lastTargetedColliders.clear();
}

void FieldOfView::StopFOVVisuals()
{
    if (renderer) renderer->SetEnabled(false);
}

// Zero degrees points along +z and 90 along +x, so the result lies flat on the ground plane. A
// local angle has the hunter's yaw added first.
engine::Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const
{
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * 0.017453292f;
    return {engine::Mathf::Sin(a), 0.0f, engine::Mathf::Cos(a)};
}

// Tests the target's transform position, not the nearest point of its shape. With viewAngle 90 it
// must lie less than 45 degrees off the forward direction. The ray stops at the target's distance,
// so an obstacle behind it does not count. Success also raises hasTargetedAnithing, which decides
// whether NotifyHunts runs this frame.
bool FieldOfView::IsTargetInHunterSight(const engine::Collider& target)
{
    const engine::Vector3 origin = transform().position();
    const engine::Vector3 toTarget = target.transform().position() - origin;
    const engine::Vector3 dir = toTarget.Normalized();
    if (!(engine::Vector3::Angle(transform().forward(), dir) < viewAngle * 0.5f)) return false;
    const auto& physics = scene().GetService<engine::PhysicsWorld>();
    if (physics.Raycast(origin, dir, toTarget.Magnitude(), obstacleMask, engine::QueryTriggers::Ignore)) return false;
    hasTargetedAnithing = true;
    return true;
}

bool FieldOfView::IsLocked(const engine::Collider* c) const
{
    return std::any_of(lastTargetedColliders.begin(), lastTargetedColliders.end(),
                       [c](const LockedTarget& t) { return t.collider == c; });
}

bool FieldOfView::IsCandidate(const engine::Collider* c) const { return Contains(candidates_, c); }

void FieldOfView::Unlock(const engine::Collider* c)
{
    lastTargetedColliders.erase(std::remove_if(lastTargetedColliders.begin(), lastTargetedColliders.end(),
                                               [c](const LockedTarget& t) { return t.collider == c; }),
                                lastTargetedColliders.end());
}

// Locks visible candidates while there is room and lists the visible ones in
// allVisibleTargetsCollider. With capacity 2, A already locked and A, B, C in sight in that order,
// A is listed as valid, B is locked and listed, and C finds the table full and goes into the
// visible list alone. When the table is full from the outset, KeepAlive is what lists the locked
// ones as valid.
void FieldOfView::AcquirePass()
{
    // A negative capacity would turn into a huge unsigned number and lift the limit, so it is
    // raised to 0 before the cast.
    const auto capacity = static_cast<std::size_t>(std::max(huntingCapacityAtOnce, 0));
    for (engine::Collider* candidate : candidates_) {
        if (!IsTargetInHunterSight(*candidate)) continue;
        if (lastTargetedColliders.size() < capacity) {
            if (!IsLocked(candidate)) {
                ICatchable* catchable = CatchableOf(*candidate);
                // The guard holds a bare pointer to the catchable, so life must be checked before
                // the guard is called, as KeepAlive does.
                lastTargetedColliders.push_back(
                    {candidate, [catchable] { return catchable->IsItAllowedToHuntMe(); }, LifeOf(catchable)});
            }
            if (!Contains(validVisibleTargetsCollider, candidate)) validVisibleTargetsCollider.push_back(candidate);
        }
        allVisibleTargetsCollider.push_back(candidate);
    }
}

// Compares last frame's huntable animals with the visible list just built; those missing from it
// are told and lose their lock. The match is by address, so MyCollider must return the very shape
// the overlap query finds. The list ends up empty, ready for NotifyHunts to refill.
void FieldOfView::EscapeCheck()
{
    for (const SeenCatchable& seen : lastFrameTargetsColliderHelper) {
        if (!seen.life) continue;
        engine::Collider* collider = seen.catchable->MyCollider();
        if (!allVisibleTargetsCollider.empty() && Contains(allVisibleTargetsCollider, collider)) continue;
        seen.catchable->OnEscapedFromHunter();
        Unlock(collider);
    }
    lastFrameTargetsColliderHelper.clear();
}

void FieldOfView::ReleaseAll()
{
    // Moved out first: an escape call may not see a half-cleared table. The table takes the
    // scratch's (empty) buffer in exchange, so releasing every frame allocates nothing.
    released_.clear();
    released_.swap(lastTargetedColliders);
    for (const LockedTarget& target : released_)
        if (target.life) dynamic_cast<ICatchable*>(target.life.Get())->OnEscapedFromHunter();
    released_.clear();
    AcquirePass();
}

// Returns true when at least one lock is alive, still huntable, in reach and in sight. Locks that
// fail are passed over, not removed.
bool FieldOfView::KeepAlive()
{
    bool survived = false;
    for (std::size_t i = 0; i < lastTargetedColliders.size(); ++i) {
        const LockedTarget& target = lastTargetedColliders[i];
        if (!target.life || !target.guard() || !IsCandidate(target.collider)) continue;
        engine::Collider* collider = target.collider;
        if (!IsTargetInHunterSight(*collider)) continue;
        // A target locked by this frame's first pass is listed already; once is enough.
        if (!Contains(validVisibleTargetsCollider, collider)) validVisibleTargetsCollider.push_back(collider);
        survived = true;
    }
    return survived;
}

void FieldOfView::FindVisibleTargets()
{
    validVisibleTargetsCollider.clear();
    allVisibleTargetsCollider.clear();
    hasFoundAnithing = hasTargetedAnithing = false;

    scene().GetService<engine::PhysicsWorld>().OverlapSphere(transform().position(), viewRadius, targetMask,
                                                             candidates_);
    // Shapes without a catchable are not the cone's business.
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                     [](const engine::Collider* c) { return CatchableOf(*c) == nullptr; }),
                      candidates_.end());
    // Locked targets whose catchable was destroyed cannot be told anything any more.
    lastTargetedColliders.erase(std::remove_if(lastTargetedColliders.begin(), lastTargetedColliders.end(),
                                               [](const LockedTarget& t) { return !t.life; }),
                                lastTargetedColliders.end());

    // Nothing is in reach and the visible list is empty, so EscapeCheck reports everything seen
    // last frame that still lives.
    if (candidates_.empty()) {
        EscapeCheck();
        lastTargetedColliders.clear();
    } else {
        AcquirePass();
        // This must come before KeepAlive, since it frees the locks of animals that left. With
        // capacity 1, A seen and locked last frame but now hidden, and B in view, the first pass
        // finds the table full; A is then released here, KeepAlive fails on the empty table, and
        // ReleaseAll's pass locks B in the same frame.
        if (!lastFrameTargetsColliderHelper.empty()) EscapeCheck();
        // The first pass filled this list for EscapeCheck; the pass that follows fills it again
        // from the start.
        allVisibleTargetsCollider.clear();
        if (KeepAlive())
            AcquirePass();
        else
            ReleaseAll();
        // The table can still be empty here, for instance with capacity 0. The extra pass then
        // appends the visible shapes a second time, which NotifyHunts allows for.
        if (lastTargetedColliders.empty()) ReleaseAll();
    }

    if (hasTargetedAnithing) NotifyHunts();
}

// OnBeingTargeted goes out whether or not the animal may be hunted, so the implementer has to
// check that itself. Only huntable animals enter lastFrameTargetsColliderHelper, and so only they
// can be reported by the next EscapeCheck.
void FieldOfView::NotifyHunts()
{
    bool targetAllowed = false;
    const auto capacity = static_cast<std::size_t>(std::max(huntingCapacityAtOnce, 0));
    const std::size_t targeted = std::min(capacity, validVisibleTargetsCollider.size());
    for (std::size_t i = 0; i < targeted; ++i) {
        ICatchable* catchable = CatchableOf(*validVisibleTargetsCollider[i]);
        catchable->OnBeingTargeted();
        if (catchable->IsItAllowedToHuntMe()) targetAllowed = true;
    }

    bool fieldAllowed = false;
    // The list is compacted in place: the first kept entries are the huntable shapes met so far.
    // As kept never passes i, no unread entry is overwritten. From A, L, B with L not huntable, A
    // and B move to places 0 and 1 and the list shrinks to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < allVisibleTargetsCollider.size(); ++i) {
        engine::Collider* collider = allVisibleTargetsCollider[i];
        // A shape seen twice (a second release-all pass) is visited once.
        if (std::find(allVisibleTargetsCollider.begin(), allVisibleTargetsCollider.begin() + kept, collider) !=
            allVisibleTargetsCollider.begin() + kept)
            continue;
        ICatchable* catchable = CatchableOf(*collider);
        if (catchable->IsItAllowedToHuntMe()) {
            lastFrameTargetsColliderHelper.push_back({catchable, LifeOf(catchable)});
            catchable->OnBeingInHunterField();
            fieldAllowed = true;
            allVisibleTargetsCollider[kept++] = collider;
        } else {
            catchable->OnHuntingNotValid();
        }
    }
    allVisibleTargetsCollider.resize(kept);

    hasFoundAnithing = fieldAllowed || (targeted > 0 && targetAllowed);
    if (renderer) renderer->SetEnabled(hasFoundAnithing);
}

void FieldOfView::Update()
{
    if (isScanningValid) FindVisibleTargets();
}

void FieldOfView::LateUpdate()
{
    if (!isScanningValid) return;
    if (hasFoundAnithing)
        DrawFieldOfView();
    else if (renderer && renderer->enabled())
        StopFOVVisuals();
}

// Rays reach one unit past viewRadius: with a radius of 10, an unblocked ray ends 11 away. A miss
// still fills in point and dst, so callers can use both results alike.
FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) const
{
    const engine::Vector3 dir = DirFromAngle(globalAngle, true);
    const engine::Vector3 origin = transform().position();
    const float length = viewRadius + 1.0f;
    engine::RaycastHit hit;
    if (scene().GetService<engine::PhysicsWorld>().Raycast(origin, dir, length, obstacleMask, hit,
                                                            engine::QueryTriggers::Ignore))
        return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * length, length, globalAngle};
}

// Halves the angle between two neighbouring rays to close in on an obstacle's edge. A middle ray
// that matches minCast in hit and distance moves the near side, any other moves the far side. Four
// rounds narrow a 1 degree gap to 0.0625. A side that never moves keeps its default point.
FieldOfView::EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minCast, const ViewCastInfo& maxCast) const
{
    float minAngle = minCast.angle;
    float maxAngle = maxCast.angle;
    engine::Vector3 minPoint;
    engine::Vector3 maxPoint;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2.0f;
        const ViewCastInfo cast = ViewCast(angle);
        if (cast.hit == minCast.hit && std::fabs(minCast.dst - cast.dst) <= edgeDstThreshold) {
            minAngle = angle;
            minPoint = cast.point;
        } else {
            maxAngle = angle;
            maxPoint = cast.point;
        }
    }
    return {minPoint, maxPoint};
}

int FieldOfView::ViewSteps() const { return std::max(engine::Mathf::RoundToInt(viewAngle * meshResolution), 1); }

void FieldOfView::ReserveViewRoom(int steps)
{
    // The most points the cone can have: a ray a step and two edge points between each pair of
    // rays. Kept from frame to frame, so the drawing does not allocate.
    const std::size_t mostPoints = 3 * static_cast<std::size_t>(steps) + 1;
    // With 90 steps there are 91 rays and up to 180 edge points, 271 points in all; the fan then
    // has 270 triangles, or 810 indices.
    const std::size_t mostIndices = 3 * (mostPoints - 1);
    if (viewPoints_.capacity() < mostPoints) {
        viewPoints_.reserve(mostPoints);
        vertices_.reserve(mostPoints + 1);
        triangles_.reserve(mostIndices);
    }
    if (viewMesh) viewMesh->Reserve(mostPoints + 1, mostIndices);
}

void FieldOfView::DrawFieldOfView()
{
    // At least one step: a cone narrower than one ray still needs its two sides.
    const int steps = ViewSteps();
    const float stepAngle = viewAngle / static_cast<float>(steps);
    const float yaw = transform().eulerAngles().y;
    ReserveViewRoom(steps);  // a no-op unless the cone was widened since the start

    viewPoints_.clear();
    ViewCastInfo previous;
    for (int i = 0; i <= steps; ++i) {
        const float angle = yaw - viewAngle / 2.0f + stepAngle * static_cast<float>(i);
        const ViewCastInfo cast = ViewCast(angle);
        if (i > 0) {
            const bool dstExceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
            // Two misses have the same length and need no search. Two hits at 4 and 7 differ by
            // more than a threshold of 0.5, so an edge is sought between them.
            if (previous.hit != cast.hit || (previous.hit && cast.hit && dstExceeded)) {
                const EdgeInfo edge = FindEdge(previous, cast);
                // A zero point marks a side that FindEdge never moved, so it is left out.
                if (edge.pointA != engine::Vector3::zero()) viewPoints_.push_back(edge.pointA);
                if (edge.pointB != engine::Vector3::zero()) viewPoints_.push_back(edge.pointB);
            }
        }
        viewPoints_.push_back(cast.point);
        previous = cast;
    }

    const std::size_t n = viewPoints_.size();
    vertices_.assign(n + 1, engine::Vector3::zero());
    triangles_.clear();
    const engine::Vector3 cutaway(0.0f, 0.0f, maskCutawayDst);
    for (std::size_t k = 0; k < n; ++k) {
        // Vertex 0 stays at the local origin as the fan's centre, so point k becomes vertex k + 1.
        // Points are converted to local space because the mesh is drawn under this transform.
        vertices_[k + 1] = transform().InverseTransformPoint(viewPoints_[k]) + cutaway;
        if (k + 1 < n) {
            triangles_.push_back(0);
            triangles_.push_back(static_cast<int>(k + 1));
            triangles_.push_back(static_cast<int>(k + 2));
        }
    }

    if (!viewMesh) return;
    // Cleared first because last frame's triangles may index more vertices than the new list
    // holds.
    viewMesh->Clear();
    viewMesh->SetVertices(vertices_);
    viewMesh->SetTriangles(triangles_);
    viewMesh->RecalculateNormals();
}
