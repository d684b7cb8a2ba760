/*
 * Keeps a scene's enabled shapes placed, pushes non-kinematic bodies out of obstacles, reports
 * trigger pairs and answers ray and sphere queries. After each fixed update, Step moves the
 * bodies, places the shapes, resolves contacts, then finds and reports pairs; the order matters
 * because later stages read the shapes that earlier ones placed. Shapes and bodies store their own
 * list index in slot_, so leaving is a swap with the last entry. Queries use the tree's fat bounds
 * as a first filter, then the cached shapes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Packs both enable orders into one sortable number: orders 2 and 5 give (2 << 32) | 5. The lower
// order must come first, so that a pair has the same key whichever side found it.
std::uint64_t PairKey(const Collider& lo, const Collider& hi)
{
    return (std::uint64_t(lo.enableOrder()) << 32) | hi.enableOrder();
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene)
{
    // All bits set means that every layer collides with every other until IgnoreLayerCollision
    // clears a bit.
    for (std::uint32_t& row : collisionMask_) row = ~0u;
    scene.AddHook(ScenePhase::AfterFixedUpdate, kHookOrder, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider& c)
{
    // A second Add would leave two list entries and two leaves for a shape that can remember only
    // one of each.
    assert(c.slot_ < 0);
    c.world_ = this;
    // The number survives disabling, so a shape that comes back keeps its place in sorted results.
    if (c.order_ == 0) c.order_ = nextOrder_++;
    c.body_ = FindBody(c);
    c.shape_ = c.ComputeWorldShape();
    c.bounds_ = c.shape_.bounds();
    c.leaf_ = tree_.Insert(c.bounds_, &c);
    c.slot_ = static_cast<int>(colliders_.size());
    c.settled_ = false;
    colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c)
{
    if (c.slot_ < 0) return;
    tree_.Remove(c.leaf_);
    c.leaf_ = -1;
    Collider* last = colliders_.back();
    colliders_[static_cast<std::size_t>(c.slot_)] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    // Must follow the swap: when c is the last entry, last is c itself and its old slot has just
    // been written back.
    c.slot_ = -1;
    c.body_ = nullptr;
    // End its pairs now, in key order. Reports may disable more shapes: those only mark
    // pairs, pairs_ itself keeps its size until the next step.
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.alive || (p.a != &c && p.b != &c)) continue;
        // Marked before delivery, so a listener that disables the other shape does not end this
        // pair a second time.
        p.alive = false;
        Collider& a = *p.a;
        Collider& b = *p.b;
        // The index -1 skips the alive test in Deliver, which would drop a report for a pair just
        // marked dead.
        Deliver(Report::Exit, a, b, -1);
        Deliver(Report::Exit, b, a, -1);
    }
}

void PhysicsWorld::Add(Rigidbody& body)
{
    assert(body.slot_ < 0);
    body.world_ = this;
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    // Needs slot_ set first, because FindBody accepts only bodies that are in the list.
    RefindBodiesBelow(body.gameObject());
}

void PhysicsWorld::Remove(Rigidbody& body)
{
    if (body.slot_ < 0) return;
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<std::size_t>(body.slot_)] = last;
    last->slot_ = body.slot_;
    bodies_.pop_back();
    body.slot_ = -1;
    // With slot_ at -1 the search passes over this body, so its shapes fall to the next enabled
    // body further up, or to none.
    RefindBodiesBelow(body.gameObject());
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const
{
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->slot_ >= 0) return body;
    return nullptr;
}

// Runs the full search for each enabled shape below instead of assigning the changed body, since a
// nearer body in between may own the shape.
void PhysicsWorld::RefindBodiesBelow(GameObject& object)
{
    walk_.clear();
    walk_.push_back(&object);
    while (!walk_.empty()) {
        GameObject* go = walk_.back();
        walk_.pop_back();
        for (const auto& component : go->components())
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->slot_ >= 0) c->body_ = FindBody(*c);
        for (Transform* child : go->transform().children()) walk_.push_back(&child->gameObject());
    }
}

// The tree may keep the old fat box after a small move, while bounds_ is exact; that is why
// callers test bounds_ again after a tree match.
void PhysicsWorld::Place(Collider& c)
{
    c.shape_ = c.ComputeWorldShape();
    c.bounds_ = c.shape_.bounds();
    tree_.Update(c.leaf_, c.bounds_);
}

void PhysicsWorld::SyncTransforms()
{
    for (Collider* c : colliders_) {
        c->body_ = FindBody(*c);
        Place(*c);
    }
}

std::size_t PhysicsWorld::touchingPairCount() const
{
    // Pairs ended by Remove stay in the list, marked dead, until the next step, so the list size
    // would count too many.
    return static_cast<std::size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.alive; }));
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step()
{
    MoveBodies();
    bodyShapes_.clear();
    for (Collider* c : colliders_) {
        if (!c->isStatic || c->body_ || !c->settled_) Place(*c);
        c->settled_ = true;
        // Contacts and pairs start from this list, so two shapes without a body are never tested
        // against each other.
        if (c->body_) bodyShapes_.push_back(c);
    }
    ResolveContacts();
    FindPairs();
    // Reports wait until the tree walks are over, because a listener may query, enable or disable
    // shapes, which reuses the tree's shared stack or changes its nodes.
    ReportPairs();
}

void PhysicsWorld::MoveBodies()
{
    const float dt = scene_->time().fixedDeltaTime();
    for (Rigidbody* body : bodies_) {
        Transform& t = body->transform();
        // A pending move replaces gravity and velocity for this step, even on a body that is not
        // kinematic.
        if (body->movePending_) {
            t.SetPosition(body->targetPosition_);
        } else if (!body->isKinematic) {
            // Velocity changes before the position, so the new speed counts at once: from rest,
            // gravity -10 and a step of 0.02 give a speed of -0.2 and a move of -0.004.
            if (body->useGravity) body->velocity += gravity * dt;
            if (body->velocity != Vector3::zero()) t.SetPosition(t.position() + body->velocity * dt);
        }
        if (body->rotatePending_) t.SetRotation(body->targetRotation_);
        // A requested move or turn lasts for one step.
        body->movePending_ = body->rotatePending_ = false;
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    const auto bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric, so ResolveContacts can read just
        // the row of the moving shape. FindPairs does not read the matrix, so ignored layers still
        // give trigger reports.
        collisionMask_[layerA] &= ~bitB;
        collisionMask_[layerB] &= ~bitA;
    } else {
        collisionMask_[layerA] |= bitB;
        collisionMask_[layerB] |= bitA;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (collisionMask_[layerA] & (1u << layerB)) == 0;
}

namespace {

// How far the solid `shape` must move along the returned direction to stop overlapping `other`;
// zero when they do not overlap. Works on the shape's core (the segment of a capsule, the centre
// of a sphere) against the other shape's nearest points; boxes are only ever the obstacle.
Vector3 PenetrationOf(const WorldShape& shape, const WorldShape& other)
{
    if (shape.kind == WorldShape::Kind::Box) return Vector3::zero();
    const Vector3 half = shape.axis * shape.halfSegment;
    const Vector3 a = shape.center - half, b = shape.center + half;
    const Vector3 ab = b - a;
    const float abLength2 = Vector3::Dot(ab, ab);
    auto onSegment = [&](const Vector3& p) {
        // A sphere has a core of zero length; this avoids dividing by zero.
        if (abLength2 <= 0.0f) return a;
        return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / abLength2);
    };
    // Alternate nearest points between the core and the other shape (both convex).
    Vector3 core = shape.center;
    Vector3 near = other.ClosestPoint(core);
    // A sphere settles at once because its core is a single point; a capsule gets closer to the
    // true nearest points with each pass.
    for (int i = 0; i < 4; ++i) {
        core = onSegment(near);
        near = other.ClosestPoint(core);
    }
    Vector3 away = core - near;
    const float distance = away.Magnitude();
    const float reach = shape.radius;
    if (distance >= reach) return Vector3::zero();
    // The push is the missing distance along away: radius 0.5 at distance 0.3 gives 0.2. Nearer
    // than 1e-5 the direction is too short to rely on, so the case below takes over.
    if (distance > 1e-5f) return away * ((reach - distance) / distance);
    // The core is inside the obstacle: leave horizontally, away from the obstacle's centre.
    away = core - other.center;
    away.y = 0.0f;
    // A core right above, below or at the centre has no horizontal direction, so a fixed one keeps
    // the result repeatable.
    if (away.SqrMagnitude() < 1e-10f) away = Vector3::back();
    const Vector3 dir = away.Normalized();
    // step out until the nearest point is a radius away (boxes: past the face along dir)
    float lo = 0.0f, hi = 1.0f;
    while (other.ClosestPoint(core + dir * hi) == core + dir * hi && hi < 1e4f) hi *= 2.0f;
    // Halves the range around the exit point: if that lies at 0.3, the probe at 0.5 becomes hi and
    // the next at 0.25 becomes lo. A radius of 0.5 then makes the push about 0.8.
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        const Vector3 p = core + dir * mid;
        (other.ClosestPoint(p) == p ? lo : hi) = mid;
    }
    return dir * (hi + shape.radius);
}

}  // namespace

void PhysicsWorld::ResolveContacts()
{
    for (Rigidbody* body : bodies_) {
        // Kinematic bodies are not pushed, but their solid shapes still act as obstacles for
        // others.
        if (body->isKinematic) continue;
        Vector3 moved;
        for (Collider* a : bodyShapes_) {
            if (a->body_ != body || a->isTrigger) continue;
            const std::uint32_t collides = collisionMask_[a->gameObject().layer() & 31];
            // The walk holds a reference to a->bounds_, so after a push its remaining nodes are
            // tested against the shifted bounds.
            tree_.Query(a->bounds_, [&](Collider* b) {
                if (b->isTrigger || b->body_ == body) return true;
                if (!(collides & (1u << (b->gameObject().layer() & 31)))) return true;
                if (!a->bounds_.Intersects(b->bounds_) || !a->shape_.Overlaps(b->shape_)) return true;
                const Vector3 push = PenetrationOf(a->shape_, b->shape_);
                if (push == Vector3::zero()) return true;
                moved += push;
                // Move the shape with the push so the next obstacle sees where it now is.
                a->shape_.center += push;
                // Only the cached shape changes here; updating the tree would alter nodes that the
                // running query still visits.
                a->bounds_ = a->shape_.bounds();
                return true;
            });
        }
        if (moved == Vector3::zero()) continue;
        Transform& t = body->transform();
        t.SetPosition(t.position() + moved);
        // Places all shapes of the body again from its new transform, triggers included, so later
        // bodies and FindPairs see where it ended up.
        for (Collider* a : bodyShapes_)
            if (a->body_ == body) Place(*a);
    }
}

void PhysicsWorld::FindPairs()
{
    // The two pair lists take turns; each keeps room for as many pairs as the other held and
    // at least one a moving shape, so the usual step's search does not grow them.
    found_.clear();
    found_.reserve(std::max(pairs_.capacity(), bodyShapes_.size()));
    for (Collider* a : bodyShapes_) {
        tree_.Query(a->bounds_, [&](Collider* b) {
            // Here a always has a body, so the last test skips shapes of the same body and never a
            // shape without one.
            if (b == a || (!a->isTrigger && !b->isTrigger) || b->body_ == a->body_) return true;
            // A pair of two body shapes is met from both sides; keep it from the lower one.
            if (b->body_ && b->order_ < a->order_) return true;
            if (!a->bounds_.Intersects(b->bounds_) || !a->shape_.Overlaps(b->shape_)) return true;
            Collider* lo = a->order_ < b->order_ ? a : b;
            Collider* hi = lo == a ? b : a;
            found_.push_back(Pair{lo, hi, PairKey(*lo, *hi), true, true});
            return true;
        });
    }
    // The tree returns shapes in layout order; sorting fixes the order of reports and lets one
    // pass compare the two lists.
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Compare with the pairs of the last step (both sorted by key).
    ended_.clear();
    std::size_t j = 0;
    // With old keys 3 and 7 and new keys 3 and 9, pair 3 loses isNew, 7 goes to ended_ and 9 stays
    // new.
    for (const Pair& old : pairs_) {
        if (!old.alive) continue;  // already reported as ended
        while (j < found_.size() && found_[j].key < old.key) ++j;
        if (j < found_.size() && found_[j].key == old.key) found_[j].isNew = false;
        else ended_.push_back(old);
    }
    pairs_.swap(found_);
}

void PhysicsWorld::ReportPairs()
{
    for (const Pair& p : ended_) {
        // Ended pairs are no longer in pairs_, so there is no index to pass.
        Deliver(Report::Exit, *p.a, *p.b, -1);
        Deliver(Report::Exit, *p.b, *p.a, -1);
    }
    ended_.clear();
    const int n = static_cast<int>(pairs_.size());
    for (int i = 0; i < n; ++i) {
        const Pair& p = pairs_[static_cast<std::size_t>(i)];
        if (!p.isNew) continue;
        Deliver(Report::Enter, *p.a, *p.b, i);
        Deliver(Report::Enter, *p.b, *p.a, i);
    }
    // Covers new pairs too, so a pair still alive gets Enter and Stay in the same step.
    for (int i = 0; i < n; ++i) {
        const Pair& p = pairs_[static_cast<std::size_t>(i)];
        Deliver(Report::Stay, *p.a, *p.b, i);
        Deliver(Report::Stay, *p.b, *p.a, i);
    }
}

void PhysicsWorld::Deliver(Report report, Collider& self, Collider& other, int pairIndex)
{
    GameObject& go = self.gameObject();
    const auto& components = go.components();
    // By index: a listener may add components to its object while we walk.
    for (std::size_t i = 0; i < components.size(); ++i) {
        // An earlier listener may have ended the pair, and its Exit has then gone out already;
        // stopping here keeps Enter or Stay from following it.
        if (pairIndex >= 0 && !pairs_[static_cast<std::size_t>(pairIndex)].alive) return;
        // Tested again for each component, because a listener may have switched the object off.
        if (!go.activeInHierarchy()) return;
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        // ITriggerListener does not derive from Component, so a run-time cast across the object is
        // needed to find it.
        auto* listener = dynamic_cast<ITriggerListener*>(c);
        if (!listener) continue;
        switch (report) {
            case Report::Enter: listener->OnTriggerEnter(other); break;
            case Report::Stay: listener->OnTriggerStay(other); break;
            case Report::Exit: listener->OnTriggerExit(other); break;
        }
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const
{
    return mask.Contains(c.gameObject().layer()) && (triggers == QueryTriggers::Collide || !c.isTrigger);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit, QueryTriggers triggers) const
{
    // Unit length makes t a world distance: direction (0, 0, 5) with maxDistance 10 reaches 10
    // units, not 50.
    const Vector3 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is refused as well.
    if (dir == Vector3::zero() || !(maxDistance >= 0.0f)) return false;
    const Collider* best = nullptr;
    float bestDistance = maxDistance;
    Vector3 bestNormal;
    tree_.Raycast(origin, dir, maxDistance, [&](Collider* c, float maxT) {
        if (!Accepts(*c, mask, triggers)) return maxT;
        float t = 0.0f;
        Vector3 normal;
        if (!c->shape_.Raycast(origin, dir, maxT, t, normal)) return maxT;
        // Equal distances go to the shape enabled first, so the answer does not depend on the
        // order of the tree walk.
        if (!best || t < bestDistance || (t == bestDistance && c->order_ < best->order_)) {
            best = c;
            bestDistance = t;
            bestNormal = normal;
        }
        // Shortens the ray to the best hit: after one at 4, boxes entered beyond 4 are skipped.
        return bestDistance;
    });
    // On a miss the caller's hit keeps its old contents.
    if (!best) return false;
    hit.point = origin + dir * bestDistance;
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    hit.collider = const_cast<Collider*>(best);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const
{
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, mask, hit, triggers);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& out, QueryTriggers triggers) const
{
    // Cleared before the checks, so a refused call does not leave earlier results behind.
    out.clear();
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3::zero() || !(maxDistance >= 0.0f)) return 0;
    tree_.Raycast(origin, dir, maxDistance, [&](Collider* c, float maxT) {
        float t = 0.0f;
        Vector3 normal;
        if (Accepts(*c, mask, triggers) && c->shape_.Raycast(origin, dir, maxT, t, normal))
            out.push_back(RaycastHit{origin + dir * t, normal, t, c});
        // Unlike the single-hit version this keeps the full length, because hits behind the
        // nearest one are wanted too.
        return maxT;
    });
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->enableOrder() < y.collider->enableOrder();
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                QueryTriggers triggers) const
{
    out.clear();
    // Refuses negative and NaN radii; zero is allowed and tests a single point.
    if (!(radius >= 0.0f)) return 0;
    const Bounds box = Bounds::FromCenterExtents(center, Vector3(radius, radius, radius));
    tree_.Query(box, [&](Collider* c) {
        if (Accepts(*c, mask, triggers) && c->bounds_.Intersects(box) && c->shape_.OverlapsSphere(center, radius))
            out.push_back(c);
        return true;
    });
    // Puts the results in enable order, whatever the tree layout.
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->order_ < y->order_; });
    return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers) const
{
    if (!(radius >= 0.0f)) return false;
    const Bounds box = Bounds::FromCenterExtents(center, Vector3(radius, radius, radius));
    bool any = false;
    tree_.Query(box, [&](Collider* c) {
        any = Accepts(*c, mask, triggers) && c->bounds_.Intersects(box) && c->shape_.OverlapsSphere(center, radius);
        // Returning false ends the walk at the first accepted shape, so any still holds true
        // afterwards.
        return !any;
    });
    return any;
}

}  // namespace engine
