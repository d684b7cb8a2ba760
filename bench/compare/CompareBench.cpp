// The same queries on our engine and on the reference libraries, side by side in one process:
// navigation on the ranch map of RanchNavMap.h against Recast/Detour (see RecastRanch.h), ray
// and sphere queries on the shapes of PhysicsBench.cpp against Bullet's collision world.
//
// Each query runs as "<query>/ours" and "<query>/reference"; the median of a few repetitions
// goes into a table printed at the end (ours, reference, ratio, target met) and, with
// --compare_json=<file>, into a JSON list of {"query","ours_ns","reference_ns","ratio"} plus
// the path lengths of both sides for the path queries.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../RanchNavMap.h"
#include "RecastRanch.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryStore.h"

namespace {

using engine::Vector3;
using namespace ranchmap;

constexpr float kCellSize = 0.25f;  // the game's grid
// Also the divisor of the mean path lengths, which holds because Ranch collects exactly this many
// pairs.
constexpr int kWanderPairs = 256;

// ---------------------------------------------------------------- navigation, both sides

struct Ranch {
    // The one source for both sides: each mesh is built from it, and the reference filters are
    // made from it again at query time.
    engine::NavMeshDescription description = ranchmap::Ranch(kCellSize);
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::NavMesh* mesh = nullptr;
    compare::RecastRanch reference;
    // Stays false when the Recast build fails; the reference queries are then skipped while ours
    // still run.
    bool referenceBuilt = false;
    std::vector<std::pair<Vector3, Vector3>> wander;  // 10 m apart, both ends on the wild hunt's ground

    // An empty scene is enough, as only its NavMesh service is used. Both meshes are built before
    // the wander pairs are drawn, because the drawing tests candidates against our mesh.
    Ranch()
    {
        app.AddScene({"ranch", [](engine::Scene&) {}});
        app.LoadScene(0);
        mesh = &app.activeScene().GetService<engine::NavMesh>();
        mesh->Build(description);
        referenceBuilt = reference.Build(description);
        // The fixed seed gives the same pairs in every run. Each attempt draws z, x and yaw in
        // that order, so reordering or adding a draw changes the whole set.
        engine::Random random(15);
        const int wild = 1 << kWildHunt;
        // Rejection sampling without a limit on attempts: the map must have wild hunt ground
        // within the sampled rectangle, or the loop does not end.
        while (static_cast<int>(wander.size()) < kWanderPairs) {
            const float z = random.Range(62.0f, 118.0f);  // one at a time: argument order is the compiler's
            const Vector3 a(random.Range(2.0f, 118.0f), 0.0f, z);
            const float yaw = random.Range(0.0f, 360.0f);
            // A yaw of 0 puts b 10 m along +z, a yaw of 90 puts it 10 m along +x.
            const Vector3 b = a + Vector3(engine::Mathf::SinDeg(yaw), 0.0f, engine::Mathf::CosDeg(yaw)) * 10.0f;
            // Only the two ends are tested, not the ground between them, so a path can turn out
            // longer than 10 m.
            if (mesh->IsOnMask(a, wild) && mesh->IsOnMask(b, wild)) wander.emplace_back(a, b);
        }
    }
};

// Built on first use and shared by all navigation queries. They call it ahead of their timed
// loops, so the build isn't timed, and a run filtered to physics never pays for it.
Ranch& TheRanch()
{
    static Ranch ranch;
    return ranch;
}

// The reference side of a navigation query, or nullptr (the benchmark skipped) without a mesh.
Ranch* ReferenceRanch(benchmark::State& state)
{
    Ranch& ranch = TheRanch();
    if (ranch.referenceBuilt) return &ranch;
    // TableReporter passes over runs that ended in an error, so the reference time stays 0 and the
    // query is left out of both the table and the JSON.
    state.SkipWithError("the Recast build failed");
    return nullptr;
}

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Starting at
// 1 makes an empty path or a single corner come out as 0.
float OurLength(const engine::NavMeshPath& path)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// One path object serves all iterations, so its corner storage can be reused. The counters are
// read from the last result, outside the timing; the query is the same each time.
void OursPath(benchmark::State& state, Vector3 from, Vector3 to, int mask)
{
    Ranch& ranch = TheRanch();
    engine::NavMeshPath path;
    for (auto _ : state) {
        ranch.mesh->CalculatePath(from, to, mask, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["metres"] = OurLength(path);
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["partial"] = path.status == engine::NavMeshPathStatus::Partial;
}

void ReferencePath(benchmark::State& state, Vector3 from, Vector3 to, int mask)
{
    Ranch* built = ReferenceRanch(state);
    if (!built) return;
    Ranch& ranch = *built;
    // Made once before the loop, so the timing covers the path query and not the translation of
    // the mask into a Detour filter.
    const dtQueryFilter filter = ranch.reference.Filter(mask, ranch.description);
    // Three floats per corner, sized for the most corners a reference path can return; `count`
    // tells how many of them are filled.
    float corners[compare::RecastRanch::kMaxCorners * 3];
    int count = 0;
    bool partial = false;
    for (auto _ : state) {
        count = ranch.reference.Path(from, to, filter, corners, partial);
        benchmark::DoNotOptimize(corners);
    }
    state.counters["metres"] = compare::PathLength(corners, count);
    state.counters["corners"] = count;
    state.counters["partial"] = partial;
}

void OursWander(benchmark::State& state)
{
    Ranch& ranch = TheRanch();
    engine::NavMeshPath path;
    std::size_t i = 0;
    double metres = 0.0;
    for (auto _ : state) {
        // Cycles through the pairs, so the time is an average over many different walks rather
        // than one path repeated.
        const auto& [a, b] = ranch.wander[i++ % ranch.wander.size()];
        ranch.mesh->CalculatePath(a, b, kRanchMask, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    // The timed loop can stop anywhere in the cycle, so the mean length comes from a separate
    // untimed pass over each pair once. That makes it comparable with the reference whatever the
    // iteration counts.
    for (const auto& [a, b] : ranch.wander) {
        ranch.mesh->CalculatePath(a, b, kRanchMask, path);
        metres += OurLength(path);
    }
    state.counters["metres"] = metres / kWanderPairs;  // mean path length of the pairs
}

void ReferenceWander(benchmark::State& state)
{
    Ranch* built = ReferenceRanch(state);
    if (!built) return;
    Ranch& ranch = *built;
    const dtQueryFilter filter = ranch.reference.Filter(kRanchMask, ranch.description);
    float corners[compare::RecastRanch::kMaxCorners * 3];
    bool partial = false;
    std::size_t i = 0;
    double metres = 0.0;
    for (auto _ : state) {
        const auto& [a, b] = ranch.wander[i++ % ranch.wander.size()];
        benchmark::DoNotOptimize(ranch.reference.Path(a, b, filter, corners, partial));
    }
    // PathLength gets a pointer to `corners`, and Path has filled the buffer by the time
    // PathLength's body reads it, so the order in which the arguments are evaluated doesn't
    // matter.
    for (const auto& [a, b] : ranch.wander)
        metres += compare::PathLength(corners, ranch.reference.Path(a, b, filter, corners, partial));
    state.counters["metres"] = metres / kWanderPairs;
}

// Serves both the miss and the hit query; `found` goes into the counters so the two sides can be
// checked for the same outcome.
void OursNearest(benchmark::State& state, Vector3 p)
{
    Ranch& ranch = TheRanch();
    engine::NavMeshHit hit;
    bool found = false;
    for (auto _ : state) {
        found = ranch.mesh->SamplePosition(p, kSampleRadius, kSampleMask, hit);
        benchmark::DoNotOptimize(hit.position);
    }
    state.counters["found"] = found;
}

void ReferenceNearest(benchmark::State& state, Vector3 p)
{
    Ranch* built = ReferenceRanch(state);
    if (!built) return;
    Ranch& ranch = *built;
    const dtQueryFilter filter = ranch.reference.Filter(kSampleMask, ranch.description);
    float at[3];
    bool found = false;
    for (auto _ : state) {
        found = ranch.reference.Nearest(p, kSampleRadius, filter, at);
        benchmark::DoNotOptimize(at);
    }
    state.counters["found"] = found;
}

// Rebuilds the shared mesh in place. The description doesn't change, so queries that run
// afterwards still see the same map.
void OursBuild(benchmark::State& state)
{
    Ranch& ranch = TheRanch();
    for (auto _ : state) ranch.mesh->Build(ranch.description);
}

// Goes to TheRanch directly because it needs only the description, not a finished reference mesh.
// It builds into a local object and leaves the shared reference mesh untouched.
void ReferenceBuild(benchmark::State& state)
{
    Ranch& ranch = TheRanch();
    compare::RecastRanch built;
    for (auto _ : state) benchmark::DoNotOptimize(built.Build(ranch.description));
    state.counters["polygons"] = built.polygonCount();
}

// ---------------------------------------------------------------- physics, both sides

constexpr int kQueries = 1024;  // inputs cycled through, drawn once

// The shapes of PhysicsBench.cpp (same seeds, same colliders, all static), and the same shapes
// in a Bullet collision world with a dynamic-tree broad phase (btDbvtBroadphase); each object's
// layer is its collision group, so a layer mask is a Bullet filter mask.
struct Field {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    float half = 0.0f;
    std::vector<Vector3> points;
    std::vector<Vector3> directions;

    // The order of these four matters: the dispatcher takes the configuration's address and the
    // world takes the addresses of all three, so the world must be declared last.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Copies the pose as it is at the call, so the transform must be final by then. The shape is
    // only borrowed from `shapes`.
    void AddReference(btCollisionShape* shape, const engine::Transform& t, int layer)
    {
        auto object = std::make_unique<btCollisionObject>();
        const Vector3 p = t.position();
        const engine::Quaternion q = t.rotation();
        object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        object->setCollisionShape(shape);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // The group is the layer's bit, 256 for layer 8. The mask of -1 accepts every group, which
        // leaves the choice to the query's own mask.
        world.addCollisionObject(object.get(), 1 << layer, -1);
        // The world keeps only the raw pointer, so the object is held here; moving the unique_ptr
        // leaves its address unchanged.
        objects.push_back(std::move(object));
    }

    // Fills both worlds in one pass, then draws the query inputs. `count` includes the floor,
    // which is why the shape loop starts at 1.
    explicit Field(int count)
    {
        using namespace engine;
        // Gives each shape 16 square metres of ground, so the crowding stays equal as the count
        // grows: 100 shapes make a 40 m square with `half` 20, and 10000 make a 400 m one with
        // `half` 200.
        half = std::sqrt(static_cast<float>(count) * 16.0f) * 0.5f;
        app.AddScene({"bench", [this, count](Scene& scene) {
                          Random random(11);
                          auto& floor = scene.CreateObject("floor").AddComponent<BoxCollider>();
                          // With a height of 1 this puts the floor's top at y = 0. Its sides reach
                          // 5 m past the area where shapes are placed.
                          floor.transform().SetPosition({0, -0.5f, 0});
                          floor.size = {2 * half + 10, 1, 2 * half + 10};
                          floor.gameObject().SetLayer(8);
                          // Bullet's box takes half extents, the engine's collider full sizes.
                          const Vector3 fh = floor.size * 0.5f;
                          AddReference(shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(fh.x, fh.y, fh.z))).get(),
                                       floor.transform(), 8);
                          // One Bullet shape per kind, shared by all its objects. This holds only
                          // while every collider of a kind keeps the same dimensions, because the
                          // first one made sets them for the rest.
                          btCollisionShape* shared[3] = {};
                          for (int i = 1; i < count; ++i) {
                              GameObject& go = scene.CreateObject("shape");
                              // The draws stand in a braced list, which C++ evaluates from left to
                              // right, so x, y and z come from the seed in a fixed order.
                              go.transform().SetPosition(
                                  {random.Range(-half, half), random.Range(0.0f, 2.0f), random.Range(-half, half)});
                              go.transform().SetRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
                              // The layer follows the kind: boxes (i = 3, 6, ...) on 9, spheres
                              // (1, 4, ...) on 10, capsules (2, 5, ...) on 11. The floor has layer
                              // 8 to itself.
                              go.SetLayer(9 + i % 3);
                              Collider* c = nullptr;
                              // A reference to the slot, so what a case assigns is still there for
                              // the next shape of that kind.
                              btCollisionShape*& shape = shared[i % 3];
                              switch (i % 3) {
                                  case 0: {
                                      auto& box = go.AddComponent<BoxCollider>();
                                      const Vector3 h = box.size * 0.5f;
                                      if (!shape) shape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z))).get();
                                      c = &box;
                                      break;
                                  }
                                  case 1: {
                                      auto& sphere = go.AddComponent<SphereCollider>();
                                      if (!shape) shape = shapes.emplace_back(std::make_unique<btSphereShape>(sphere.radius)).get();
                                      c = &sphere;
                                      break;
                                  }
                                  default: {
                                      // Bullet's capsule height is the part between the caps.
                                      auto& capsule = go.AddComponent<CapsuleCollider>();
                                      // The caps take one radius at each end: a height of 2 with a
                                      // radius of 0.5 would leave 1 between them.
                                      if (!shape)
                                          shape = shapes.emplace_back(std::make_unique<btCapsuleShape>(
                                                                          capsule.radius, capsule.height - 2.0f * capsule.radius))
                                                      .get();
                                      c = &capsule;
                                      break;
                                  }
                              }
                              c->isStatic = true;
                              c->isTrigger = i % 7 == 0;  // triggers answer queries on both sides
                              AddReference(shape, go.transform(), 9 + i % 3);
                          }
                      }});
        app.LoadScene(0);
        app.Frame(0.02);  // one step: every shape placed
        // Refreshes the bounds, after which optimize rebuilds the broad phase's trees. The
        // reference is then queried on a settled tree, not on one left by single inserts.
        world.updateAabbs();
        broadphase.optimize();
        // A generator of its own, so the query inputs don't depend on how many numbers the shapes
        // drew.
        Random random(5);
        for (int i = 0; i < kQueries; ++i) {
            // Starts lie at least 0.5 above the floor's top and the directions are level unit
            // vectors, so the 20 m rays can hit only the scattered shapes.
            points.push_back({random.Range(-half, half), random.Range(0.5f, 1.5f), random.Range(-half, half)});
            const float yaw = random.Range(0.0f, 360.0f);
            directions.push_back({Mathf::SinDeg(yaw), 0.0f, Mathf::CosDeg(yaw)});
        }
    }
    engine::PhysicsWorld& ours() { return app.activeScene().GetService<engine::PhysicsWorld>(); }
};

// One field per count, built on first request and then shared by the ray, down-ray and overlap
// queries of both sides. The lookup leaves a null entry for a new count, which the next line
// fills.
Field& FieldOf(int count)
{
    static std::map<int, std::unique_ptr<Field>> fields;
    std::unique_ptr<Field>& field = fields[count];
    if (!field) field = std::make_unique<Field>(count);
    return *field;
}

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

void OursRay(benchmark::State& state, int count)
{
    Field& field = FieldOf(count);
    engine::PhysicsWorld& world = field.ours();
    engine::RaycastHit hit;
    int i = 0, hits = 0;
    for (auto _ : state) {
        // The mask works as a remainder because kQueries is a power of two: 1023 stays 1023 and
        // 1024 wraps to 0.
        const int k = i++ & (kQueries - 1);
        hits += world.Raycast(field.points[k], field.directions[k], 20.0f, engine::LayerMask::Everything(), hit);
        benchmark::DoNotOptimize(hit);
    }
    // A check that both sides answer alike. Iteration counts differ and a run can end mid-cycle,
    // so small differences between the ratios are expected.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void ReferenceRay(benchmark::State& state, int count)
{
    Field& field = FieldOf(count);
    int i = 0, hits = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        // Bullet takes the two ends of the ray, so the 20 m reach becomes an end point.
        const btVector3 from = Bt(field.points[k]), to = Bt(field.points[k] + field.directions[k] * 20.0f);
        // A new callback for each ray: it remembers the closest hit fraction so far, and a reused
        // one would discard farther hits of later rays.
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        field.world.rayTest(from, to, hit);
        hits += hit.hasHit();
        benchmark::DoNotOptimize(hit.m_hitPointWorld);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void OursRayDown(benchmark::State& state, int count)
{
    Field& field = FieldOf(count);
    engine::PhysicsWorld& world = field.ours();
    engine::RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        // The start is raised to between 1.5 and 2.5 above the floor. Only layer 8 is asked for,
        // so shapes standing in between are passed over.
        benchmark::DoNotOptimize(world.Raycast(field.points[k] + Vector3(0, 1, 0), Vector3::down(),
                                               engine::PhysicsWorld::kInfinity, engine::LayerMask::Layer(8), hit));
    }
}

// Bullet's rays have an end: 1 km down stands for "unlimited".
void ReferenceRayDown(benchmark::State& state, int count)
{
    Field& field = FieldOf(count);
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        const btVector3 from = Bt(field.points[k] + Vector3(0, 1, 0)), to = from - btVector3(0, 1000, 0);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        // The floor's group bit, the counterpart of LayerMask::Layer(8) on our side.
        hit.m_collisionFilterMask = 1 << 8;
        field.world.rayTest(from, to, hit);
        benchmark::DoNotOptimize(hit.m_hitPointWorld);
    }
}

void OursOverlap(benchmark::State& state, int count)
{
    Field& field = FieldOf(count);
    engine::PhysicsWorld& world = field.ours();
    // Reused across iterations, so its capacity can carry over from one query to the next.
    std::vector<engine::Collider*> found;
    int i = 0;
    long total = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        total += world.OverlapSphere(field.points[k], 6.0f, engine::LayerMask::Everything(), found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["shapes_found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

// Bullet's own sphere overlap: contactTest runs the broad phase's box test, then the exact
// shape-pair test of each candidate; every object touched goes once into the list.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    // Tells the collector which object of a reported pair is the query sphere; it has to be set
    // before contactTest.
    const btCollisionObject* probe = nullptr;
    // Borrowed from the caller, who clears it before each query, since the collector only appends.
    std::vector<const btCollisionObject*>* found = nullptr;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        if (point.getDistance() > 0.0f) return 0;  // near, within Bullet's contact margin, not touching
        // The probe can be on either side of the pair, so the other object is found by comparison
        // and not by position.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // A pair can report several contact points. They arrive one after another, so comparing
        // with the last entry is enough: A, A, B is stored as A, B.
        if (found->empty() || found->back() != other) found->push_back(other);
        return 0;
    }
};

void ReferenceOverlap(benchmark::State& state, int count)
{
    Field& field = FieldOf(count);
    btSphereShape sphere(6.0f);
    // Never added to the world: contactTest takes it as an argument, so it can't turn up in the
    // results of other queries.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    std::vector<const btCollisionObject*> found;
    OverlapCollector collect;
    collect.probe = &probe;
    collect.found = &found;
    int i = 0;
    long total = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        found.clear();
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(field.points[k])));
        field.world.contactTest(&probe, collect);
        total += static_cast<long>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["shapes_found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

// ---------------------------------------------------------------- the table

struct Side {
    // 0 means not measured; a row with a 0 on either side is left out of the output.
    double ns = 0.0;
    // Negative means that no length was reported, as for the nearest, build and physics queries.
    double metres = -1.0;
};
struct Row {
    std::string query;
    double target = 1.0;  // ours / reference at most this
    Side ours, reference;
};

// Kept in registration order, which is also the order of the table and the JSON.
std::vector<Row>& Rows()
{
    static std::vector<Row> rows;
    return rows;
}

// Finds the query's row or appends a new one. An append can move all rows, so the returned
// reference is good only until the next new query; reports find rows that registration has already
// made.
Row& RowOf(const std::string& query)
{
    for (Row& row : Rows())
        if (row.query == query) return row;
    Row& row = Rows().emplace_back();
    row.query = query;
    return row;
}

// Registers the two sides one after the other. The "/ours" and "/reference" endings are what
// TableReporter later splits off to find the row and the side, so the two places must agree.
template <class Ours, class Reference>
void Register(const std::string& query, double target, Ours ours, Reference reference)
{
    RowOf(query).target = target;
    for (auto* b : {benchmark::RegisterBenchmark((query + "/ours").c_str(), ours),
                    benchmark::RegisterBenchmark((query + "/reference").c_str(), reference)})
        b->Repetitions(3)->ReportAggregatesOnly(true)->MinTime(0.2)->Unit(benchmark::kMicrosecond);
}

void RegisterAll()
{
    // Makes the two sides of a path query from one set of arguments, so they can't drift apart.
    // The captures are by value because the lambdas run long after this function has returned.
    auto path = [](Vector3 a, Vector3 b, int mask) {
        return std::pair([=](benchmark::State& s) { OursPath(s, a, b, mask); },
                         [=](benchmark::State& s) { ReferencePath(s, a, b, mask); });
    };
    const auto across = path(kAcrossFrom, kAcrossTo, kRanchMask);
    Register("path_across", 1.0, across.first, across.second);
    const auto shortWalk = path(kShortFrom, kShortTo, kRanchMask);
    Register("path_short", 1.0, shortWalk.first, shortWalk.second);
    Register("wander_10m", 1.0, OursWander, ReferenceWander);
    const auto unreachable = path(kUnreachableFrom, kUnreachableTo, kNoJumpMask);
    Register("path_unreachable", 1.0, unreachable.first, unreachable.second);
    Register("nearest_miss", 1.0, [](benchmark::State& s) { OursNearest(s, kSamplePoint); },
             [](benchmark::State& s) { ReferenceNearest(s, kSamplePoint); });
    Register("nearest_hit", 1.0, [](benchmark::State& s) { OursNearest(s, kSampleHitPoint); },
             [](benchmark::State& s) { ReferenceNearest(s, kSampleHitPoint); });
    Register("nav_build", 1.0, OursBuild, ReferenceBuild);
    // The target of 0.5 asks for at most half of Bullet's time, whereas the navigation queries
    // only have to match the reference.
    for (const int count : {100, 1000, 10000}) {
        const std::string n = std::to_string(count);
        Register("ray_20m_" + n, 0.5, [=](benchmark::State& s) { OursRay(s, count); },
                 [=](benchmark::State& s) { ReferenceRay(s, count); });
        Register("ray_down_" + n, 0.5, [=](benchmark::State& s) { OursRayDown(s, count); },
                 [=](benchmark::State& s) { ReferenceRayDown(s, count); });
        Register("overlap_6m_" + n, 0.5, [=](benchmark::State& s) { OursOverlap(s, count); },
                 [=](benchmark::State& s) { ReferenceOverlap(s, count); });
    }
}

// Passes every run on to the console and keeps each query's median.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Takes the median of repeated runs, or the plain figure of a run that wasn't
            // repeated. Means, deviations and the other aggregates are passed over.
            if (!median && !(run.run_type == Run::RT_Iteration && run.repetitions <= 1)) continue;
            // The function name alone: the full run name can also carry parts such as the minimum
            // time and the repeats, which would upset the split at the last slash.
            const std::string& name = run.run_name.function_name;
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            Row& row = RowOf(name.substr(0, slash));
            // "ray_20m_100/ours" goes to row "ray_20m_100", side ours; any other ending counts as
            // the reference.
            Side& side = name.substr(slash + 1) == "ours" ? row.ours : row.reference;
            // The time comes in the run's own unit. Dividing by the units per second gives
            // seconds, then nanoseconds: 2.5 us / 1e6 * 1e9 = 2500.
            side.ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const auto metres = run.counters.find("metres");
            if (metres != run.counters.end()) side.metres = metres->second.value;
        }
    }
};

// Picks the unit by size: 850 becomes "850 ns", 1500 "1.50 us" and 2500000 "2.50 ms".
std::string Time(double ns)
{
    char text[32];
    if (ns >= 1e6) std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3) std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else std::snprintf(text, sizeof text, "%.0f ns", ns);
    return text;
}

void PrintTable()
{
    bool any = false;
    for (const Row& row : Rows()) any = any || (row.ours.ns > 0.0 && row.reference.ns > 0.0);
    if (!any) return;  // a filter left out every pair
    std::printf("\n%-18s %12s %12s %8s %8s  %s\n", "query", "ours", "reference", "ratio", "target", "met");
    for (const Row& row : Rows()) {
        // A filter can leave one side unmeasured, and a ratio needs both.
        if (row.ours.ns <= 0.0 || row.reference.ns <= 0.0) continue;
        // Below 1 we are faster: 400 ns against 1000 ns is 0.40, which meets a target of 0.5. A
        // missed target is printed as NO but doesn't change the exit code.
        const double ratio = row.ours.ns / row.reference.ns;
        std::printf("%-18s %12s %12s %7.2fx %7.2fx  %s", row.query.c_str(), Time(row.ours.ns).c_str(),
                    Time(row.reference.ns).c_str(), ratio, row.target, ratio <= row.target ? "yes" : "NO");
        if (row.ours.metres >= 0.0) std::printf("   path %.1f m / %.1f m", row.ours.metres, row.reference.metres);
        std::printf("\n");
    }
}

// Writes the same rows as the table, without the targets. With nothing measured it still writes an
// empty list.
bool WriteJson(const std::string& file)
{
    std::ofstream out(file);
    out << "[\n";
    bool first = true;
    for (const Row& row : Rows()) {
        if (row.ours.ns <= 0.0 || row.reference.ns <= 0.0) continue;
        char line[512];
        // The object is left open here, so the path lengths can be appended before the closing
        // brace further down. Query names go in unescaped, so they must be free of quotes and
        // backslashes.
        std::snprintf(line, sizeof line, R"(  {"query": "%s", "ours_ns": %.1f, "reference_ns": %.1f, "ratio": %.4f)",
                      row.query.c_str(), row.ours.ns, row.reference.ns, row.ours.ns / row.reference.ns);
        // The separator goes in front of every entry but the first, so no comma is left after the
        // last one.
        out << (first ? "" : ",\n") << line;
        if (row.ours.metres >= 0.0) {
            std::snprintf(line, sizeof line, R"(, "ours_metres": %.2f, "reference_metres": %.2f)", row.ours.metres,
                          row.reference.metres);
            out << line;
        }
        out << "}";
        first = false;
    }
    out << "\n]\n";
    // A stream that failed to open stays failed and ignores the writes, so one test at the end
    // covers that case too.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string json;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // Our own flag is taken out here, because the benchmark library would report it as
        // unrecognized. 15 is the length of "--compare_json=", and if the flag is repeated the
        // last one wins.
        if (std::strncmp(argv[i], "--compare_json=", 15) == 0) json = argv[i] + 15;
        else args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    // Removes the flags it knows and lowers `count`, so whatever remains beyond the program name
    // is an error for the next line.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RegisterAll();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The rows are complete only once the benchmarks have run, so the table and the JSON come
    // after them.
    PrintTable();
    if (!json.empty()) {
        if (!WriteJson(json)) {
            std::fprintf(stderr, "compare: cannot write %s\n", json.c_str());
            return 1;
        }
        std::printf("\ncompare: wrote %s\n", json.c_str());
    }
    return 0;
}
