/*
 * Moves an agent over the navigation mesh in steps of time. Requests set a path or a held
 * velocity, and Step turns them into a new ground point and writes that to the object's transform.
 * Step first settles where the agent stands, then runs at most one of link crossing, path
 * following or velocity movement. The modes share position_, the ground point without baseOffset,
 * while corner_ and link_ hold the progress along path_. SetDestination plans at once unless the
 * agent is on a link; other changes raise pathDirty_ and wait for FollowPath.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kPlaceDistance = 2.0f;
constexpr float kSameDestination = 1e-4f;
// Serves both as the gap that makes the path's first corner worth walking to and as the braking
// distance that counts as none.
constexpr float kArrived = 1e-4f;
// Corners a new agent's path has room for before it grows.
constexpr std::size_t kPathReserve = 16;
// Object moves shorter than this are rounding from the agent's own writes, not someone else's.
constexpr float kForeignMoveSqr = 1e-8f;

// Leaves y out, because ground steps advance x and z only and take their height from the mesh: (0,
// 0, 0) to (3, 5, 4) gives 5.
float FlatDistance(const Vector3& a, const Vector3& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// mesh_ is set only while enabled; the scene lookup lets queries and requests work on a disabled
// agent too.
NavMesh& NavMeshAgent::Mesh() const { return mesh_ ? *mesh_ : scene().GetService<NavMesh>(); }

void NavMeshAgent::OnEnable()
{
    mesh_ = &scene().GetService<NavMesh>();
    mesh_->RegisterAgent(*this);
    // Without buffers of its own, the agent takes a spare path left by a disabled one, which saves
    // allocating corners again.
    if (path_.corners.capacity() == 0) {
        if (!mesh_->sparePaths_.empty()) {
            path_ = std::move(mesh_->sparePaths_.back());
            mesh_->sparePaths_.pop_back();
        } else {
            path_.corners.reserve(kPathReserve);
            path_.segmentLinks.reserve(kPathReserve);
        }
    }
    // Set before the first Step, so that the object's starting place is not taken for a move by
    // something else.
    lastWritten_ = transform().position();
    placed_ = false;
    Place(lastWritten_ - Vector3(0.0f, baseOffset, 0.0f));
}

void NavMeshAgent::OnDisable()
{
    path_.Clear();
    if (mesh_) {
        mesh_->UnregisterAgent(*this);
        // The path was cleared above, so the pool gets empty vectors that keep their capacity. The
        // fresh path then makes the next OnEnable fetch buffers again.
        mesh_->sparePaths_.push_back(std::move(path_));
        path_ = NavMeshPath{};
    }
    mesh_ = nullptr;
    placed_ = false;
    hasPath_ = false;
    link_ = LinkState::None;
    linkData_ = OffMeshLinkData{};
    manual_ = false;
    velocity_ = manualVelocity_ = Vector3::zero();
    pathSpeed_ = 0.0f;
    // destination_ survives disabling, so this flag and hasPath_ must be cleared, or asking for
    // the same destination later would return early without a path.
    arrived_ = false;
}

bool NavMeshAgent::isOnNavMesh() const
{
    const NavMesh& mesh = Mesh();
    // After a rebuild the versions differ, so this reads false until Place has found ground on the
    // new mesh.
    return placed_ && mesh.isBuilt() && meshVersion_ == mesh.version();
}

// Takes a ground point, so callers starting from the object's position subtract baseOffset first.
// On failure position_, placed_ and meshVersion_ keep their values.
bool NavMeshAgent::Place(const Vector3& near)
{
    NavMesh& mesh = Mesh();
    NavMeshHit hit;
    if (!mesh.SamplePosition(near, kPlaceDistance, areaMask, hit)) return false;
    position_ = hit.position;
    placed_ = true;
    meshVersion_ = mesh.version();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Requests

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    if (!isOnNavMesh() && !Place(transform().position() - Vector3(0.0f, baseOffset, 0.0f))) return false;
    // A changed areaMask makes an equal target count as new, since the old path may cross ground
    // that is now excluded.
    const bool same = Vector3::Distance(target, destination_) <= kSameDestination && pathMask_ == areaMask;
    // Planning has to wait here because position_ may be in mid-air; true therefore does not
    // promise that a path will be found.
    if (link_ != LinkState::None) {  // the path goes on from the link's far end
        if (!same) pathDirty_ = true;
        destination_ = target;
        return true;
    }
    if (same && ((hasPath_ && !pathDirty_) || arrived_)) return true;
    destination_ = target;
    manual_ = false;
    Replan();
    return hasPath_;
}

// Plans from position_ and leaves pathSpeed_ alone, so an agent that is replanned while walking
// keeps its pace. The dirty flag is dropped first, so a failed plan is not repeated every step.
void NavMeshAgent::Replan()
{
    NavMesh& mesh = Mesh();
    pathDirty_ = false;
    arrived_ = false;
    pathMask_ = areaMask;
    hasPath_ = mesh.CalculatePath(position_, destination_, areaMask, path_);
    if (!hasPath_) {
        path_.Clear();
        return;
    }
    // Off the mask (it changed under the agent) the path starts at the nearest ground on it.
    corner_ = FlatDistance(position_, path_.corners[0]) > kArrived ? 0 : 1;
}

// Leaves a held velocity in force, which is why Warp clears that separately.
void NavMeshAgent::ResetPath()
{
    hasPath_ = false;
    pathDirty_ = false;
    arrived_ = false;
    path_.Clear();
    link_ = LinkState::None;
    linkData_ = OffMeshLinkData{};
    pathSpeed_ = 0.0f;
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    // Placing comes first so that a failure returns before any state is dropped.
    if (!Place(position)) return false;
    ResetPath();
    manual_ = false;
    velocity_ = manualVelocity_ = Vector3::zero();
    if (updatePosition) WriteTransform();
    // Needed when updatePosition is off, as WriteTransform has not run then.
    lastWritten_ = transform().position();
    return true;
}

void NavMeshAgent::SetVelocity(const Vector3& velocity)
{
    velocity_ = velocity;
    if (hasPath_) {
        // FollowPath caps this at its next step: (3, 0, 4) gives 5, cut to 3.5 at the default
        // speed.
        pathSpeed_ = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
        return;
    }
    manualVelocity_ = velocity;
    manual_ = true;
}

float NavMeshAgent::SegmentLength(std::size_t k) const
{
    const Vector3& a = path_.corners[k];
    const Vector3& b = path_.corners[k + 1];
    // Links are crossed in a straight line through space, so their height difference counts;
    // ground legs are measured flat. Needs k + 1 to be a valid corner.
    return path_.segmentLinks[k] >= 0 ? Vector3::Distance(a, b) : FlatDistance(a, b);
}

// Measures to the path's end without taking off stoppingDistance. On a link of length 4 with 1
// travelled, it is 3 plus the segments after the link's far corner.
float NavMeshAgent::remainingDistance() const
{
    if (!hasPath_) return 0.0f;
    const std::size_t count = path_.corners.size();
    float total = 0.0f;
    std::size_t next = corner_;  // first corner still ahead after the current leg
    if (link_ != LinkState::None) {
        total = std::max(0.0f, SegmentLength(linkCorner_) - linkTravelled_);
        next = linkCorner_ + 1;
    } else {
        if (next >= count) return 0.0f;
        total = FlatDistance(position_, path_.corners[next]);
    }
    for (std::size_t k = next; k + 1 < count; ++k) total += SegmentLength(k);
    return total;
}

Vector3 NavMeshAgent::steeringTarget() const
{
    if (link_ != LinkState::None) return linkData_.endPos;
    if (!hasPath_ || corner_ >= path_.corners.size()) return position_;
    return path_.corners[corner_];
}

// ---------------------------------------------------------------------------------------------
// Links

void NavMeshAgent::EnterLink(std::size_t corner)
{
    // Callers make sure that the segment is a link, so index is not negative. The pointer kept
    // below goes into the mesh's link list, so Step drops linkData_ after a rebuild.
    const NavMesh& mesh = Mesh();
    const int index = path_.segmentLinks[corner];
    linkCorner_ = corner;
    linkTravelled_ = 0.0f;
    linkData_.startPos = path_.corners[corner];
    linkData_.endPos = path_.corners[corner + 1];
    linkData_.linkIndex = index;
    linkData_.link = &mesh.links()[static_cast<std::size_t>(index)];
    linkData_.valid = true;
    link_ = autoTraverseOffMeshLink ? LinkState::Crossing : LinkState::Waiting;
    // A waiting agent speeds up from rest afterwards; one that crosses directly resumes with the
    // pathSpeed_ it had.
    if (link_ == LinkState::Waiting) pathSpeed_ = 0.0f;
}

void NavMeshAgent::CrossLink(float dt)
{
    const float length = Vector3::Distance(linkData_.startPos, linkData_.endPos);
    linkTravelled_ += speed * dt;
    // With speed at zero or above, a link of zero length ends here, before the division below.
    // Distance left over past the end is dropped.
    if (linkTravelled_ >= length) {
        FinishLink();
        return;
    }
    position_ = Vector3::Lerp(linkData_.startPos, linkData_.endPos, linkTravelled_ / length);
}

void NavMeshAgent::FinishLink()
{
    position_ = linkData_.endPos;
    link_ = LinkState::None;
    linkData_ = OffMeshLinkData{};
    // A link from corner 1 to corner 2 leaves the agent standing on 2, so it walks to 3 next.
    corner_ = linkCorner_ + 2;
    // Must come before the arrival test: Arrive would clear hasPath_, and FollowPath would never
    // run to plan the new destination.
    if (pathDirty_) return;  // a new destination came while on the link: replanned at the next step
    if (corner_ >= path_.corners.size()) Arrive();
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (link_ == LinkState::None) return;
    FinishLink();
    // Step writes only when position_ changes during the step, so this jump has to be written
    // here.
    if (updatePosition) WriteTransform();
}

// ---------------------------------------------------------------------------------------------
// Moving

void NavMeshAgent::Arrive()
{
    hasPath_ = false;  // the path itself stays readable
    arrived_ = true;
    pathSpeed_ = 0.0f;
}

void NavMeshAgent::FollowPath(float dt)
{
    // areaMask is a public field that can change unannounced, so it is compared with the planned
    // mask on each step.
    if (pathDirty_ || pathMask_ != areaMask) {
        Replan();
        if (!hasPath_) return;
    }
    const auto& c = path_.corners;
    // The next stop: a link's start when it is not crossed by itself, else the path's end.
    std::size_t stop = c.size() - 1;
    bool stopAtLink = false;
    // Adds up the ground still to walk, starting with the partial leg to the current corner.
    float toStop = FlatDistance(position_, c[std::min(corner_, stop)]);
    for (std::size_t k = corner_; k < stop; ++k) {
        if (path_.segmentLinks[k] >= 0) {
            if (!autoTraverseOffMeshLink) {
                stop = k;
                stopAtLink = true;
                break;
            }
            toStop = 1e30f;  // a link crossed by itself needs no braking before it
            break;
        }
        toStop += FlatDistance(c[k], c[k + 1]);
    }
    // stoppingDistance applies to the path's end only; a link has to be entered exactly at its
    // start.
    const float brake = stopAtLink ? toStop : toStop - stoppingDistance;
    // Also holds for a negative brake, when the agent already stands inside stoppingDistance; it
    // then arrives where it is.
    if (!(brake > kArrived)) {  // already there
        if (stopAtLink) {
            position_ = c[stop];
            EnterLink(stop);
        } else {
            Arrive();
        }
        return;
    }
    // The highest speed that can still be braked to zero within the distance left, from v * v = 2
    // * a * d. With acceleration 8 and 0.25 m left it is 2 m/s; with 1 m left it would be 4, so a
    // speed of 3.5 limits it.
    const float wanted = std::min(speed, std::sqrt(2.0f * std::max(acceleration, 0.0f) * brake));
    // Slowing takes effect at once, while speeding up gains at most acceleration * dt: 0.16 m/s in
    // a step of 0.02 s at 8.
    pathSpeed_ = wanted < pathSpeed_ ? wanted : std::min(wanted, pathSpeed_ + std::max(acceleration, 0.0f) * dt);
    float step = pathSpeed_ * dt;
    const bool reaches = step >= brake;
    if (reaches) step = brake;

    const NavMesh& mesh = Mesh();
    // One step may pass several corners: with 0.5 to go and the corner 0.2 away, 0.3 is spent on
    // the next leg.
    while (step > 0.0f && corner_ < c.size()) {
        const float d = FlatDistance(position_, c[corner_]);
        if (step < d) {
            const float k = step / d;
            position_.x += (c[corner_].x - position_.x) * k;
            position_.z += (c[corner_].z - position_.z) * k;
            break;
        }
        step -= d;
        position_ = c[corner_];
        // The rest of the step is dropped at a link; crossing starts with the next Step.
        if (corner_ + 1 < c.size() && path_.segmentLinks[corner_] >= 0) {
            EnterLink(corner_);
            break;
        }
        ++corner_;
    }
    // The legs above move x and z only, so the height is read here. On a link it stays that of the
    // link's start corner.
    if (link_ == LinkState::None) position_.y = mesh.HeightAt(position_);
    if (link_ == LinkState::None && (corner_ >= c.size() || (reaches && !stopAtLink))) Arrive();
}

void NavMeshAgent::MoveByVelocity(float dt)
{
    const NavMesh& mesh = Mesh();
    NavMeshHit hit;
    if (!mesh.IsOnMask(position_, areaMask)) {  // mask changed under it: step back onto the mask
        if (!mesh.SamplePosition(position_, kPlaceDistance, areaMask, hit)) return;
        position_ = hit.position;
    }
    Vector3 move(manualVelocity_.x * dt, 0.0f, manualVelocity_.z * dt);
    Vector3 p = position_;
    // A slide can run into a second border, as in a corner, so the move gets up to three tries;
    // what is left after that is lost.
    for (int attempt = 0; attempt < 3 && move.SqrMagnitude() > 1e-12f; ++attempt) {
        const Vector3 target = p + move;
        if (!mesh.Raycast(p, target, areaMask, hit)) {
            p = hit.position;
            break;
        }
        // Slide: keep the part of the rest of the move that runs along the border.
        p = hit.position;
        const Vector3 rest(target.x - p.x, 0.0f, target.z - p.z);
        // Removes the part pointing into the border: rest (1, 0, 1) against normal (-1, 0, 0)
        // leaves (0, 0, 1).
        move = rest - hit.normal * Vector3::Dot(rest, hit.normal);
    }
    p.y = mesh.HeightAt(p);
    // Having left the arrival point, the agent must plan again when asked for the same
    // destination.
    if (p != position_) arrived_ = false;
    position_ = p;
}

void NavMeshAgent::WriteTransform()
{
    transform().SetPosition(position_ + Vector3(0.0f, baseOffset, 0.0f));
    // Read back instead of reusing the value sent, so that rounding in the transform does not look
    // like a foreign move.
    lastWritten_ = transform().position();
}

void NavMeshAgent::Step(float dt)
{
    NavMesh& mesh = Mesh();
    if (!mesh.isBuilt()) {
        velocity_ = Vector3::zero();
        return;
    }
    if (meshVersion_ != mesh.version()) {  // rebuilt: stand on the new ground, plan again
        placed_ = false;
        link_ = LinkState::None;
        linkData_ = OffMeshLinkData{};
        // Only an agent that was walking plans again; one that had arrived stays where it is
        // placed.
        pathDirty_ = hasPath_;
    }
    const Vector3 seen = transform().position();
    const bool movedByOthers = updatePosition && (seen - lastWritten_).SqrMagnitude() > kForeignMoveSqr;
    if (!placed_ || movedByOthers) {
        lastWritten_ = seen;
        if (!Place(seen - Vector3(0.0f, baseOffset, 0.0f))) {
            placed_ = false;
            velocity_ = Vector3::zero();
            return;
        }
        if (movedByOthers) {  // carried off: whatever it was walking is planned again
            arrived_ = false;
            pathDirty_ = hasPath_;
            link_ = LinkState::None;
            linkData_ = OffMeshLinkData{};
        }
    }
    // Stopping discards a held velocity and the walking pace but keeps path and link, while a step
    // without time only makes velocity read zero.
    if (isStopped || dt <= 0.0f) {
        velocity_ = Vector3::zero();
        if (isStopped) {
            manual_ = false;
            pathSpeed_ = 0.0f;
        }
        return;
    }
    if (link_ == LinkState::Waiting && autoTraverseOffMeshLink) link_ = LinkState::Crossing;

    const Vector3 before = position_;
    if (link_ == LinkState::Crossing) {
        CrossLink(dt);
    } else if (link_ == LinkState::None) {
        if (hasPath_)
            FollowPath(dt);
        else if (manual_)
            MoveByVelocity(dt);
    }

    const Vector3 moved(position_.x - before.x, 0.0f, position_.z - before.z);
    // Taken from the distance really covered, so sliding along or being blocked by a border shows
    // in it.
    velocity_ = moved / dt;
    if (position_ == before) return;
    if (updatePosition) WriteTransform();
    // A purely vertical move has no heading to turn to. At 120 degrees per second, a step of 0.02
    // s turns at most 2.4 degrees.
    if (updateRotation && moved.SqrMagnitude() > 1e-10f) {
        const Quaternion facing = Quaternion::LookRotation(moved);
        transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), facing, angularSpeed * dt));
    }
}

}  // namespace engine
