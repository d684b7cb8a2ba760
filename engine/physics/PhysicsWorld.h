#pragma once
// The scene's physics: shapes, bodies, ray and sphere queries by layer mask, trigger reports.
// Reached with scene.GetService<engine::PhysicsWorld>() (or the Physics helpers).
//
// Place in the frame: the physics step is the AfterFixedUpdate hook of order kHookOrder, so it
// runs inside every fixed step after every component's FixedUpdate. One step:
//   1. bodies move: pending MovePosition / MoveRotation, else velocity and gravity (Rigidbody.h);
//   2. shapes are placed from their transforms (all but isStatic shapes without a body) and the
//      broad phase follows them;
//   3. contacts: each non-kinematic body is pushed out of the solid (non-trigger) shapes that are
//      not its own and whose layers collide with its shapes' layers (IgnoreLayerCollision), so a
//      walking character stops at fences; kinematic bodies and shapes without a body never move;
//   4. trigger pairs are found and reported (below).
// Queries made in Update see the shapes where this step placed them.
//
// Broad phase: a dynamic bounding-volume tree (BoundsTree.h), so a query visits about
// log(n) nodes plus the shapes it actually touches.
//
// Queries (all const, none allocate once their output vectors have grown):
//   - filter by the layer of the shape's object (LayerMask) and by QueryTriggers: trigger
//     shapes are hit unless QueryTriggers::Ignore is passed, as in common engines;
//   - a ray that starts strictly inside a shape does not hit that shape (it hits the others);
//     a zero direction or a negative length hits nothing; maxDistance may be infinite;
//   - Raycast gives the nearest hit (ties: earlier enableOrder); RaycastAll every hit sorted
//     by distance, then enableOrder; OverlapSphere the shapes touching the sphere sorted by
//     Collider::enableOrder (the order the shapes were first enabled), so the same scene
//     always answers in the same order.
//
// Triggers: a pair is a trigger shape and any other shape (trigger or not) whose shapes touch,
// with an enabled body on at least one side and not both on the same body. Each step, in this
// order: OnTriggerExit for the pairs that stopped touching, OnTriggerEnter for the new pairs,
// then OnTriggerStay for every touching pair (a new pair gets Enter and Stay in the same step).
// Within each of those, pairs go by (lower enableOrder, higher enableOrder) and each pair
// reports to the lower shape's object first, then to the other. A report goes to every
// enabled ITriggerListener component of the shape's active object, in component order.
// When a shape of a touching pair stops being enabled (its component disabled or destroyed, or
// its object deactivated or destroyed), Exit is reported at once, from inside that change, to
// the listeners still active on both objects (a deactivated object's own listeners hear
// nothing); the pair gets no further reports, and touching again later is a new Enter.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/BoundsTree.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneService.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Scene;

enum class QueryTriggers : std::uint8_t { Collide, Ignore };

class PhysicsWorld : public SceneService {
public:
    static constexpr int kHookOrder = 0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::Everything(), QueryTriggers triggers = QueryTriggers::Collide) const;
    // Clears `out` and fills it; returns the number of hits.
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                   std::vector<RaycastHit>& out, QueryTriggers triggers = QueryTriggers::Collide) const;
    int OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                      QueryTriggers triggers = QueryTriggers::Collide) const;
    bool CheckSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                     QueryTriggers triggers = QueryTriggers::Collide) const;

    // Places every enabled shape now (static ones too) and finds each shape's body again.
    void SyncTransforms();

    // Whether solid shapes on these two layers push bodies apart (all pairs do by default).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t touchingPairCount() const;
    const BoundsTree& broadPhase() const { return tree_; }

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Report { Enter, Stay, Exit };
    struct Pair {
        Collider* a;  // the lower enableOrder
        Collider* b;
        std::uint64_t key;
        bool alive;
        bool isNew;
    };

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    Rigidbody* FindBody(const Collider& c) const;
    void RefindBodiesBelow(GameObject& object);
    void Place(Collider& c);
    void Step();
    void MoveBodies();
    void ResolveContacts();
    void FindPairs();
    void ReportPairs();
    // pairIndex: the pair in pairs_ that must still touch for the report to go on; -1 for none.
    void Deliver(Report report, Collider& self, Collider& other, int pairIndex);
    bool Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const;

    Scene* scene_;
    BoundsTree tree_;
    std::vector<Collider*> colliders_;  // enabled shapes (unordered)
    std::vector<Rigidbody*> bodies_;    // enabled bodies (unordered)
    std::vector<Pair> pairs_;           // touching pairs, sorted by key
    std::uint32_t nextOrder_ = 1;
    std::uint32_t collisionMask_[32];  // bit j of entry i: layers i and j collide

    // scratch buffers reused every step and query
    std::vector<Collider*> bodyShapes_;
    std::vector<Pair> found_;
    std::vector<Pair> ended_;
    std::vector<GameObject*> walk_;
};

}  // namespace engine
